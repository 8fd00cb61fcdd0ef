#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix (OpenGL clip space,
// -w..w on every axis), for culling boxes. Internal to engine/render.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng::detail {

struct Frustum {
  Vec4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0

  static Frustum FromMatrix(const Mat4& m) {
    Frustum f;
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vec4& p : f.planes) {
      const float len = glm::length(Vec3(p));
      if (len > 0) p /= len;
    }
    return f;
  }

  /// False only when the box lies wholly outside one plane (may keep a few boxes that are just outside).
  bool Intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      const float r = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w < -r) return false;
    }
    return true;
  }
};

}  // namespace eng::detail
