#pragma once
// UiRaycaster finds the graphics under a screen point on every active canvas, topmost first: canvases by
// descending sorting order (a later canvas first among equals), and within a canvas the graphic drawn last
// first. A graphic counts when it is active and enabled, a ray-cast target, not under an alpha group that
// lets ray casts through, and the point is inside its rectangle (and not in a hole of a masked layer).
// Mask holes themselves are never hit. Works on the current layout, so it needs no drawn frame (headless
// runs cast just the same). Stateless.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

namespace eng::ui {

class UiRaycaster {
 public:
  /// Every hit, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  /// The topmost hit, or an invalid result.
  static RaycastResult Raycast(Vec2 screenPoint);
};

}  // namespace eng::ui
