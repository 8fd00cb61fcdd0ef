#pragma once
// The answer of a ray or line cast: the first collider hit, the object that owns it, where and how far
// along the ray. Plain data, valid for the frame it was asked in (keep ObjectRefs to hold on to objects).
#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's own object
  Vec3 point{0.0f};                  // world space
  Vec3 normal{0.0f};                 // unit, facing the ray
  float distance = 0.0f;             // from the ray's origin, world units

  explicit operator bool() const { return collider != nullptr; }
};

/// Whether a cast sees trigger colliders. Casts see them by default, as pick volumes are often triggers.
enum class QueryTriggers : uint8_t { Collide, Ignore };

}  // namespace eng
