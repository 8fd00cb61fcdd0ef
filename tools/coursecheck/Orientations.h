#pragma once
// The 24 orientations a piece can snap to: every rotation whose local Euler angles are multiples of 90°.
// Each is given by its simplest Euler angles (fewest turned axes, yaw first), which is how the checker
// prints a placement.
#include <vector>

#include "engine/core/Math.h"

namespace coursecheck {

struct Orientation {
  eng::Vec3 euler;  // degrees, each 0, 90, 180 or 270
  eng::Quat rotation;
};

const std::vector<Orientation>& AllOrientations();

}  // namespace coursecheck
