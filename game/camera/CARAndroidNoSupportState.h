#pragma once
// CARAndroidNoSupportState is the display mode of a device without AR: the rig of
// "resources/prefab/LumisightNoSupportRoot.x" with its AR camera switched off, so the board is always
// seen through the game camera over the game's own background. Owned by CGameController.
#include "game/camera/CARBaseState.h"

namespace mossgrove {

class CARAndroidNoSupportState : public CARBaseState {
 public:
  static constexpr const char* AROBJECTPATH = "resources/prefab/LumisightNoSupportRoot.x";

  using CARBaseState::CARBaseState;
  ~CARAndroidNoSupportState() override;

  void LoadObjects() override;
  void Enter() override;
  void ResetPos() override;
  void Hide() override;
  /// Without AR both only switch the AR camera.
  void EnableAR() override;
  void DisableAR() override;
  void Dispose() override;
};

}  // namespace mossgrove
