#pragma once
// A half line in world space: where it starts and the unit direction it runs along. Cameras make them
// from screen points; the collision world's ray casts take their origin and direction.
#include "engine/core/Math.h"

namespace eng {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
