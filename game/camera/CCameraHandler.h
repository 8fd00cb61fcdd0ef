#pragma once
// CCameraHandler is the board camera's normal mode: one-finger and two-finger board turns and the pinch
// zoom between 0.2 and 0.6 units from the camera to the board centre. Owned by CCameraController.
#include "game/camera/CBaseCameraHandler.h"

namespace mossgrove {

class CCameraHandler : public CBaseCameraHandler {
 public:
  using CBaseCameraHandler::CBaseCameraHandler;
  void Enter() override { EnterGestures(true); }
  void Exit() override { ExitGestures(); }
  float PendingZoom() const { return m_DeltaPinch; }
};

}  // namespace mossgrove
