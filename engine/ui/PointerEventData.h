#pragma once
// PointerEventData is what a behaviour's pointer hooks receive: one finger (or the mouse) as the event
// system tracks it from press to release. The event system owns one per pointer and hands it out by
// reference for the duration of a call; a handler that wants to keep something copies the values.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace eng {

struct PointerEventData {
  /// The finger id of a touch; kMouseId for the mouse's left button.
  int pointerId = 0;
  static constexpr int kMouseId = -1;

  Vec2 position{0.0f};       // screen pixels, origin bottom-left
  Vec2 delta{0.0f};          // movement since the last frame
  Vec2 pressPosition{0.0f};  // where the press began

  /// The object under the pointer now, and the topmost graphic hit.
  ObjectRef<GameObject> pointerEnter;
  ui::RaycastResult pointerCurrentRaycast;
  ui::RaycastResult pointerPressRaycast;
  /// The object that took the press (the down or click taker found from the hit object), null when none.
  ObjectRef<GameObject> pointerPress;
  /// The object the press landed on, whether or not anything took it.
  ObjectRef<GameObject> rawPointerPress;
  /// The object that takes this pointer's drag; it keeps it until release wherever the pointer goes.
  ObjectRef<GameObject> pointerDrag;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds of the last click

  bool IsPointerMoving() const { return delta != Vec2(0.0f); }
};

}  // namespace eng
