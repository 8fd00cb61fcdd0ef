#pragma once
// CARAndroidState is the display mode of a device with AR: the rig of "resources/prefab/LumisightRoot.x",
// whose AR camera follows the tracked device and draws into the driver's render texture while AR mode is
// on. Switching AR on starts the tracking session of the AR service and the AR camera; switching it off
// stops both. The tracking, pose and camera-picture components of the full AR mode join this state with
// the AR work; the contract with the game controller is the same as without support. Owned by
// CGameController; used only when the device reports AR support.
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

  bool IsTracking() const { return m_Tracking; }

 private:
  bool m_Tracking = false;
};

}  // namespace mossgrove
