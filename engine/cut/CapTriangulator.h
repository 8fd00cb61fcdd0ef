#pragma once
// CapTriangulator fills the face a cut leaves open: closed loops of points in the cut plane (2D), some of
// them outlines and some holes (a tube cut across gives a ring: an outline and a hole), become triangles.
// Loops that turn the same way as the largest loop are outlines; loops that turn the other way are holes of
// the smallest outline around them (an island inside a hole is an outline of its own). Each hole is joined
// to its outline by a bridge to the nearest vertex it can see, then the joined polygon is cut into ears.
// Collinear points and points met twice are kept, so the cap shares every edge with the cut walls.
//
// A plain function object with no state; costs O(n²) in the points of one outline with its holes, which
// is small for the meshes that are cut (a few dozen to a few hundred points).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng::cut {

class CapTriangulator {
 public:
  /// Triangles as triples of indices into the loops' points taken one after another (loop 0's points,
  /// then loop 1's, ...). Every triangle turns the way the outlines turn. Loops with fewer than three
  /// points or no area, and holes that lie in no outline, are left out.
  static std::vector<uint32_t> Triangulate(const std::vector<std::vector<Vec2>>& loops);

  /// Twice the signed area of a closed loop (positive when it turns counter-clockwise, x right, y up).
  static double SignedArea2(const std::vector<Vec2>& loop);
};

}  // namespace eng::cut
