#pragma once
// BoardRay picks the scene object under a screen point: a ray from the main camera through the point,
// unlimited in length, against the colliders on the layers of `layerMask`; the owner of the first collider
// hit, or null (also when there is no main camera). The tray's drop, the piece actions and the tests all
// pick through it, so they agree on what lies under a finger.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class BoardRay {
 public:
  static eng::GameObject* GetRayCastObject(eng::Vec3 screenPos, uint32_t layerMask);
  /// The mask of one of the game's layers by name ("Piece", "Node", "Default").
  static uint32_t Mask(const char* layerName);
};

}  // namespace mossgrove
