#pragma once
// CARAndroidState is the display mode of a device with AR: the rig of "resources/prefab/LumisightRoot.x",
// whose root holds the tracking component (eng::services::ArSession) and whose AR camera holds the
// tracked-pose and camera-picture components (ArTrackedPose, ArCameraBackground). Once loaded, the AR
// camera draws into the driver's render texture. EnableAR switches the four on: the tracking session runs,
// the AR camera follows the tracked device and films the room into the render texture, which the driver's
// backgroundARDevice shows behind the board; the game camera then draws only the board (the game scene's
// decorations belong to the normal view). DisableAR switches the same four off. Owned by CGameController;
// used only when the device reports AR support.
#include "engine/core/Object.h"
#include "engine/services/ArCameraBackground.h"
#include "engine/services/ArSession.h"
#include "engine/services/ArTrackedPose.h"
#include "game/camera/CARBaseState.h"

namespace mossgrove {

class CARAndroidState : public CARBaseState {
 public:
  static constexpr const char* AROBJECTPATH = "resources/prefab/LumisightRoot.x";

  using CARBaseState::CARBaseState;
  ~CARAndroidState() override;

  void LoadObjects() override;
  void Enter() override;
  void ResetPos() override;
  void Hide() override;
  void EnableAR() override;
  void DisableAR() override;
  void Dispose() override;

  /// The rig's tracking, tracked-pose and camera-picture components (null until loaded, or when the
  /// template lacks one).
  eng::services::ArSession* Session() const { return m_Session.get(); }
  eng::services::ArTrackedPose* TrackedPose() const { return m_TrackedPose.get(); }
  eng::services::ArCameraBackground* Background() const { return m_Background.get(); }
  /// Whether the tracking session runs (AR mode on, the device tracking).
  bool IsTracking() const;

 protected:
  void OnRigLoaded() override;

 private:
  void SetComponentsEnabled(bool on);

  eng::ObjectRef<eng::services::ArSession> m_Session;
  eng::ObjectRef<eng::services::ArTrackedPose> m_TrackedPose;
  eng::ObjectRef<eng::services::ArCameraBackground> m_Background;
};

}  // namespace mossgrove
