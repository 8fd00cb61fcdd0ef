#pragma once
// UtilityRaycast holds the picking helper of the shared utilities: which scene object lies under a screen
// point, seen through the main camera. It sits beside Utility (same static style) because it needs the
// camera and the collision world, which the rest of Utility does not.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class UtilityRaycast {
 public:
  /// The object owning the first collider hit by the ray from the main camera through the screen point
  /// `mousePos` (pixels, origin bottom left; z ignored), unlimited in length, against the colliders on the
  /// layers of the mask `layer`; null when nothing is hit or there is no main camera.
  static eng::GameObject* GetRayCastObject(eng::Vec3 mousePos, uint32_t layer);
};

}  // namespace mossgrove
