#pragma once
// The enumerations that the game tables store as numbers. A number outside the listed values is kept as
// it is (the tables are content; the rules that read a value decide what an unknown one means).
#include <cstdint>

namespace mossgrove {

/// How piece placement highlights nodes (course table, MoveStyle).
enum class eStageMoveStyle : uint32_t { Default = 0, SameHeight = 1 };

/// Kind of a board node (node table, eType).
enum class eNodeType : int32_t { Default = 0, Rotate = 1, Scale = 2, Flip = 3, Teleport = 4 };

/// Kind of a tunnel piece (tunnel table, PieceType). End pieces are never offered in the tray.
enum class ePieceType : uint32_t {
  Default = 0,
  Jump = 1,
  Acceleration = 2,
  Teleport_In = 3,
  Teleport_Out = 4,
  End = 5
};

/// Kind of a tutorial step (tutorial table, eState).
enum class eTutorialState : uint32_t {
  None = 0,
  Click = 1,
  DragDrop = 2,
  Introduce = 3,
  Press = 4,
  RotateBlock = 5,
  RotateStageOnefinger = 6,
  RotateStageTwofinger = 7
};

/// What a tutorial step waits for (tutorial table, eTask).
enum class eTutorialTask : uint32_t {
  ClickAnywhere = 0,
  ClickObject = 1,
  PutBlockInToScene = 2,
  RotateBlock = 3,
  RotateStageOnefingers = 4,
  RotateStageTwofingers = 5,
  Press = 6
};

/// How a tutorial step finds each object it names (tutorial table, OjectTypes).
enum class eTutorialObjectType : int32_t { World = 0, UI = 1, ScreenPos = 2 };

}  // namespace mossgrove
