#pragma once
// ColliderShape is the plain description of a collider's shape in its object's own space, before the
// object's scale is applied. Collider subclasses fill it; the collision world turns it into Bullet shapes
// in its .cpp, so nothing outside engine/physics ever sees Bullet.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/CollisionMesh.h"

namespace eng {

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Mesh };

struct ColliderShape {
  ColliderKind kind = ColliderKind::Box;
  Vec3 size{1.0f};                            // box: full edge lengths
  float radius = 0.5f;                        // sphere, capsule
  float height = 2.0f;                        // capsule: end to end, caps included
  int direction = 1;                          // capsule: axis 0 = x, 1 = y, 2 = z
  std::shared_ptr<const CollisionMesh> mesh;  // mesh
  bool convex = false;                        // mesh: use its convex hull
};

}  // namespace eng
