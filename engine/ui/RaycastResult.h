#pragma once
// RaycastResult is one graphic found under a screen point by the canvas ray cast: what was hit, where, and
// its place in the drawing order (the first result of a cast is the one drawn on top).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng::ui {

class Graphic;
class Canvas;

struct RaycastResult {
  ObjectRef<GameObject> gameObject;
  ObjectRef<Graphic> graphic;
  ObjectRef<Canvas> canvas;
  int sortingOrder = 0;  // of the canvas
  int depth = 0;         // drawing position within the canvas (higher draws later, above)
  Vec2 screenPosition{0.0f};
  Vec3 worldPosition{0.0f};
  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace eng::ui
