#pragma once
// CCameraARHandler is the board camera's AR mode: the same one-finger and two-finger board turns as the
// normal mode, and no zoom (the device's own movement brings the board nearer). The AR display state
// switches to it; owned by CCameraController.
#include "game/camera/CBaseCameraHandler.h"

namespace mossgrove {

class CCameraARHandler : public CBaseCameraHandler {
 public:
  using CBaseCameraHandler::CBaseCameraHandler;
  void Enter() override { EnterGestures(false); }
  void Exit() override { ExitGestures(); }
};

}  // namespace mossgrove
