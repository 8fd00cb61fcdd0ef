#pragma once
// Measures for the cut tests: a mesh's enclosed volume and whether it is closed, both from its triangles
// with points of the same place taken as one (a cut leaves separate vertices along seams and caps).
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Mesh.h"

namespace cuttest {

/// The signed volume enclosed, positive for faces wound clockwise seen from outside (the engine's front).
inline double Volume(const eng::Mesh& m, const eng::Mat4& toWorld = eng::Mat4(1.0f)) {
  double v = 0;
  const auto& p = m.positions();
  const auto& idx = m.indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::dvec3 a(eng::Vec3(toWorld * eng::Vec4(p[idx[t]], 1)));
    const glm::dvec3 b(eng::Vec3(toWorld * eng::Vec4(p[idx[t + 1]], 1)));
    const glm::dvec3 c(eng::Vec3(toWorld * eng::Vec4(p[idx[t + 2]], 1)));
    // The outward normal of such a face is cross(b - a, c - a).
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

struct Closure {
  int edges = 0;      // undirected edges between distinct points
  int unmatched = 0;  // edges not walked once each way as often (a hole, a flap or a flipped face)
};

/// Every edge of a closed, consistently wound surface is walked as often one way as the other.
inline Closure CheckClosed(const eng::Mesh& m) {
  std::map<std::tuple<long, long, long>, int> ids;
  auto id = [&](eng::Vec3 p) {
    auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    return ids.try_emplace(key, int(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> walked;  // (a, b) with a < b: +1 per a→b, -1 per b→a
  std::map<std::pair<int, int>, int> seen;
  const auto& p = m.positions();
  const auto& idx = m.indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const int v[3] = {id(p[idx[t]]), id(p[idx[t + 1]]), id(p[idx[t + 2]])};
    for (int k = 0; k < 3; ++k) {
      const int a = v[k], b = v[(k + 1) % 3];
      if (a == b) continue;
      const auto key = std::minmax(a, b);
      walked[key] += a < b ? 1 : -1;
      seen[key] += 1;
    }
  }
  Closure c;
  c.edges = int(seen.size());
  for (const auto& [key, balance] : walked)
    if (balance != 0) ++c.unmatched;
  return c;
}

}  // namespace cuttest
