#pragma once
// CanvasMeshGroup puts 3D renderers on a canvas: every renderer on its object and below is drawn by the
// canvas at the group's place in the drawing order (above what the canvas drew before it, below what it
// draws after it, such as a screen opened over it), in the canvas's pixel space, lit or unlit as its
// material says, and clipped to the rectangle of the nearest RectTransform at or above the group. Cameras
// leave those renderers alone. A component of the subtree's root object, owned by it.
#include "engine/core/Component.h"

namespace eng::ui {

class CanvasMeshGroup : public Copyable<CanvasMeshGroup, Component> {
 public:
  /// Half the depth range of the canvas's 3D view, in canvas units in front of and behind the canvas.
  static constexpr float kDepth = 10000.0f;

  CanvasMeshGroup() = default;
};

}  // namespace eng::ui
