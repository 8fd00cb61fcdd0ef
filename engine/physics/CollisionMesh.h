#pragma once
// CollisionMesh is the triangle data of a mesh collider: positions in the object's own space and three
// indices per triangle. It is shared (std::shared_ptr<const>) between a template's collider and every
// copy made by Instantiate, and the collision world builds its search tree once per mesh.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle; a triangle naming a missing vertex is dropped

  size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace eng
