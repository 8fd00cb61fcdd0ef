#pragma once
// ArTrackingService is the device's augmented-reality tracking as the game sees it: whether AR is
// available (the seven answers a device can give), an offer to install the AR runtime, and the tracking
// session that follows the device camera (its pose and the camera picture). One service is current for the
// process, chosen at start by name ("none", the default, "sim" or "sim-not-installed"); Create makes one
// by name.
//
// `none` is a device without AR: it answers UnsupportedDeviceNotCapable and never tracks.
// `sim` is a device with AR installed: it answers SupportedInstalled; a started session tracks a phone held
// over the table of a simulated room (SimArRoom) by a hand that sways a little, which the player walks
// round the table and turns (SimArTracking), and films the room at the phone camera's 30 frames a second.
// `sim-not-installed` is the same device before its AR runtime is installed: it answers
// SupportedNotInstalled and never tracks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {
class Texture;
}

namespace eng::services {

enum class ArAvailability {
  UnknownError,
  UnknownChecking,
  UnknownTimedOut,
  UnsupportedDeviceNotCapable,
  SupportedNotInstalled,
  SupportedApkTooOld,
  SupportedInstalled,
};

enum class ArTrackingState { None, Initializing, Tracking, Lost };

class ArTrackingService {
 public:
  virtual ~ArTrackingService() = default;

  /// Asks whether AR works here; `answer` is called once, at once or on a later frame.
  virtual void CheckAvailability(std::function<void(ArAvailability)> answer) = 0;
  /// Offers the AR runtime's installation to the player (a device answering SupportedNotInstalled).
  virtual void RequestInstall() = 0;
  /// How many installation offers were made (what a test can see of the offer).
  virtual int installRequests() const = 0;

  /// Starts following the device camera; false when this device cannot track.
  virtual bool StartSession() = 0;
  virtual void StopSession() = 0;
  virtual ArTrackingState trackingState() const = 0;
  /// The tracked camera's pose in the AR world; false while not tracking.
  virtual bool GetCameraPose(Vec3& position, Quat& rotation) const = 0;
  /// The latest device camera picture; null when there is none.
  virtual std::shared_ptr<Texture> CameraPicture() const = 0;
  /// Brings the camera picture up to date for a view of `aspect` (width / height) and returns it: a new
  /// frame comes at the camera's own rate, and a texture whose pixels changed counts as changed. Null
  /// while not tracking.
  virtual std::shared_ptr<Texture> UpdateCameraPicture(float aspect) { return CameraPicture(); }
  /// The device camera's vertical field of view in degrees (what the cameras that show the picture use).
  virtual float cameraFieldOfView() const { return 60.0f; }
  /// Advances the tracked device by one frame of `deltaTime` seconds (the tracking component calls it).
  virtual void Update(float deltaTime) {}

  /// The names Create understands, for the command line's help and checks.
  static constexpr std::string_view kNames[] = {"none", "sim", "sim-not-installed"};
  /// A service by name; null for an unknown name.
  static std::unique_ptr<ArTrackingService> Create(std::string_view name);

  /// The current service (a `none` one until Install).
  static ArTrackingService& Current();
  /// Makes `service` current; null goes back to a `none` service.
  static void Install(std::unique_ptr<ArTrackingService> service);
};

/// The device of the `none` name.
class NoArTracking : public ArTrackingService {
 public:
  void CheckAvailability(std::function<void(ArAvailability)> answer) override {
    if (answer) answer(ArAvailability::UnsupportedDeviceNotCapable);
  }
  void RequestInstall() override { ++m_installRequests; }
  int installRequests() const override { return m_installRequests; }
  bool StartSession() override { return false; }
  void StopSession() override {}
  ArTrackingState trackingState() const override { return ArTrackingState::None; }
  bool GetCameraPose(Vec3&, Quat&) const override { return false; }
  std::shared_ptr<Texture> CameraPicture() const override { return nullptr; }

 private:
  int m_installRequests = 0;
};

/// The device of the `sim` and `sim-not-installed` names (SimArTracking.h).
class SimArTracking;

}  // namespace eng::services
