/*
 * Builds the list once, on the first call, by generating all 64 quarter-turn triples, sorting the
 * simplest first and keeping the first triple of each distinct rotation.
 */
#include "tools/coursecheck/Orientations.h"

#include <algorithm>
#include <cmath>

namespace coursecheck {

const std::vector<Orientation>& AllOrientations() {
  static const std::vector<Orientation> all = [] {
    std::vector<eng::Vec3> candidates;
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        for (int z = 0; z < 4; ++z) candidates.emplace_back(90.0f * x, 90.0f * y, 90.0f * z);
    auto turned = [](const eng::Vec3& e) { return int(e.x != 0) + int(e.y != 0) + int(e.z != 0); };
    // The order decides which triple survives the duplicate pass below; the stable sort leaves
    // ties in loop order.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const eng::Vec3& a, const eng::Vec3& b) {
      if (turned(a) != turned(b)) return turned(a) < turned(b);
      // Yaw-only turns first: they are what a sideways drag gives.
      const bool ya = a.x == 0 && a.z == 0, yb = b.x == 0 && b.z == 0;
      if (ya != yb) return ya;
      return false;
    });
    std::vector<Orientation> out;
    for (const eng::Vec3& e : candidates) {
      const eng::Quat q = eng::math::Euler(e);
      bool seen = false;
      // q and -q are the same rotation, hence the absolute value: (180, 180, 0) is dropped as a
      // repeat of the earlier (0, 0, 180).
      for (const Orientation& o : out)
        if (std::fabs(glm::dot(o.rotation, q)) > 0.9999f) seen = true;
      if (!seen) out.push_back({e, q});
    }
    return out;
  }();
  return all;
}

}  // namespace coursecheck
