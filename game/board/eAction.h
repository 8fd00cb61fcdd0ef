#pragma once
// eAction names what a player action asks the tutorial's gate about (CTutorialController.CheckAction): the
// board, the tray, the camera and the HUD each ask before they act, and drop the action on a refusal.
namespace mossgrove {

enum class eAction {
  ClickAnywhere = 0,
  ClickObject = 1,
  DragObject = 2,
  DropObject = 3,
  RotateBlock = 4,
  RotateStageOnefinger = 5,
  RotateStageTwofinger = 6,
  Press = 7,
};

}  // namespace mossgrove
