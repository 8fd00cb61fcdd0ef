#pragma once
// Bounds is an axis-aligned box (centre and extents), the shape the renderer culls with. A plain value.
#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half size

  static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  /// The world box around this box after a transform (the corners' box, computed from the axes).
  Bounds Transformed(const Mat4& m) const {
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
    return Bounds{c, e};
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace eng
