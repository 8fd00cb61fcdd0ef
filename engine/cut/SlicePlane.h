#pragma once
// SlicePlane is a plane as a plain value: the points x with dot(normal, x) == distance, normal of unit
// length. Its positive side (where the normal points) is the "above" side of a cut.
#include "engine/core/Math.h"

namespace eng::cut {

struct SlicePlane {
  Vec3 normal{0, 1, 0};
  float distance = 0;

  /// The plane through `point` with the normal `normal` (normalised here; a zero normal gives +y).
  static SlicePlane Through(Vec3 point, Vec3 normal);
  /// Positive above the plane, negative below, in the plane's units.
  float SignedDistance(Vec3 p) const { return glm::dot(normal, p) - distance; }
  /// The same plane in an object's own coordinates, given that object's local-to-world matrix. Scale and
  /// skew are accounted for; the result is normalised again.
  SlicePlane InSpaceOf(const Mat4& spaceToWorld) const;
};

inline SlicePlane SlicePlane::Through(Vec3 point, Vec3 normal) {
  const float len = glm::length(normal);
  const Vec3 n = len > 0 ? normal / len : Vec3(0, 1, 0);
  return SlicePlane{n, glm::dot(n, point)};
}

inline SlicePlane SlicePlane::InSpaceOf(const Mat4& spaceToWorld) const {
  // dot(n, M x + t) - d = dot(Mᵀ n, x) - (d - dot(n, t))
  const glm::mat3 m(spaceToWorld);
  const Vec3 t(spaceToWorld[3]);
  Vec3 n = glm::transpose(m) * normal;
  float d = distance - glm::dot(normal, t);
  const float len = glm::length(n);
  if (len <= 0) return SlicePlane{Vec3(0, 1, 0), 0};
  return SlicePlane{n / len, d / len};
}

}  // namespace eng::cut
