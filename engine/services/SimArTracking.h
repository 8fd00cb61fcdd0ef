#pragma once
// SimArTracking is the simulated AR device of the `sim` and `sim-not-installed` names: a phone held by a
// hand over the table of SimArRoom. While its session runs it tracks the phone's pose in the room and
// films the room from there at the phone camera's 30 frames a second.
//
// The hand sways a little, always. The player moves the phone (Update reads the input of the frame):
//   A / D or the left / right arrow   walk round the table (45° a second), still facing it
//   W / S or the up / down arrow      step nearer to the table or back from it, still looking at it
//   the right mouse button, dragged   look round (turn the phone) from where it stands
//   two fingers dragged together      walk as with the keys: across goes round, up and down nearer and
//                                     farther (a twist, whose fingers go opposite ways, is left alone)
// A replay's keys, mouse and fingers move it the same way. The walk turns round the point of the table the
// phone looked at when it was placed (SetSimulatedPose; at first the start pose below).
#include <memory>
#include <vector>

#include "engine/services/ArTrackingService.h"

namespace eng::services {

class SimArRoom;

class SimArTracking : public ArTrackingService {
 public:
  /// Where the phone is first held: 23.5 cm over the table top, tilted 55° down towards the table.
  static constexpr Vec3 kStartPosition{0.0f, 0.085f, -0.143f};
  static constexpr float kStartPitch = 55.0f;
  /// The phone camera's vertical field of view in degrees, and its frame rate.
  static constexpr float kFieldOfView = 72.0f;
  static constexpr float kFrameRate = 30.0f;
  /// The picture's height in pixels; its width follows the view's aspect.
  static constexpr int kPictureHeight = 480;
  static constexpr float kWalkDegreesPerSecond = 45.0f;
  static constexpr float kStepPerSecond = 0.2f;
  static constexpr float kLookDegreesPerPixel = 0.12f;
  /// Finger movement in pixels that walks as far as a second of a held key.
  static constexpr float kFingerPixelsPerSecond = 400.0f;
  static constexpr float kNearest = 0.06f, kFarthest = 1.2f;

  SimArTracking();
  ~SimArTracking() override;

  void CheckAvailability(std::function<void(ArAvailability)> answer) override {
    if (answer) answer(m_answer);
  }
  void RequestInstall() override { ++m_installRequests; }
  int installRequests() const override { return m_installRequests; }
  bool StartSession() override;
  void StopSession() override { m_state = ArTrackingState::None; }
  ArTrackingState trackingState() const override { return m_state; }
  bool GetCameraPose(Vec3& position, Quat& rotation) const override;
  std::shared_ptr<Texture> CameraPicture() const override;
  std::shared_ptr<Texture> UpdateCameraPicture(float aspect) override;
  float cameraFieldOfView() const override { return kFieldOfView; }
  /// The hand's sway goes on, and the player's input walks and turns the phone (only while tracking).
  void Update(float deltaTime) override;

  void SetAvailabilityAnswer(ArAvailability answer) { m_answer = answer; }
  /// Puts the phone at `position` turned by `rotation` (its roll is dropped); the walk then turns round
  /// the point of the table it looks at (or 0.3 ahead when it looks over the table).
  void SetSimulatedPose(Vec3 position, Quat rotation);
  /// Without sway the hand is perfectly still (tests that compare poses).
  void SetSway(bool sway) { m_sway = sway; }
  /// Walks round the table by `degrees` (positive to the phone's right) and nearer by `nearer` units, as
  /// the keys do over time.
  void Walk(float degrees, float nearer);
  /// The point the walk turns round.
  Vec3 walkCentre() const { return m_centre; }
  /// Pictures filmed so far.
  long filmedFrames() const { return m_filmedCount; }

 private:
  void ReadInput(float deltaTime);
  void Pose(Vec3& position, Quat& rotation) const;

  ArAvailability m_answer = ArAvailability::SupportedInstalled;
  ArTrackingState m_state = ArTrackingState::None;
  int m_installRequests = 0;
  bool m_sway = true;
  double m_time = 0;
  // The walk: the phone stands m_radius from m_centre (horizontally), at m_angle round it (0: on the
  // centre's -z side, facing +z), at the height m_height, looking at the centre turned by the look
  // offsets (degrees; pitch down, yaw right).
  Vec3 m_centre{0.0f};
  float m_angle = 0, m_radius = 0.2f, m_height = 0, m_lookYaw = 0, m_lookPitch = 0;
  std::unique_ptr<SimArRoom> m_room;
  std::shared_ptr<Texture> m_picture;
  std::vector<uint8_t> m_pixels;
  long m_filmedFrame = -1, m_filmedCount = 0;
};

}  // namespace eng::services
