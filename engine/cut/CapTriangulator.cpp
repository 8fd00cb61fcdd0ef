#include "engine/cut/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace eng::cut {
namespace {

using P2 = glm::dvec2;

double Cross(P2 a, P2 b, P2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Even-odd test against a closed ring of indices into pts. Doubled bridge edges cancel out.
bool InsideRing(const std::vector<P2>& pts, const std::vector<uint32_t>& ring, P2 q) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const P2 a = pts[ring[i]], b = pts[ring[j]];
    if ((a.y > q.y) != (b.y > q.y)) {
      const double x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (q.x < x) inside = !inside;
    }
  }
  return inside;
}

// True when the open segments pq and ab cross at a point inside both (touching at an end does not count).
bool SegmentsCross(P2 p, P2 q, P2 a, P2 b, double eps) {
  const double d1 = Cross(p, q, a), d2 = Cross(p, q, b), d3 = Cross(a, b, p), d4 = Cross(a, b, q);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
         ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

class Filler {
 public:
  Filler(const std::vector<P2>& pts, double areaEps) : m_pts(pts), m_eps(areaEps) {}

  // Splices `hole` into `ring` through a bridge from the hole's rightmost point to the nearest ring vertex
  // that sees it without crossing any edge of the ring or of the holes still to come.
  void Bridge(std::vector<uint32_t>& ring, const std::vector<uint32_t>& hole,
              const std::vector<const std::vector<uint32_t>*>& others) {
    size_t h = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
      const P2 a = m_pts[hole[i]], b = m_pts[hole[h]];
      if (a.x > b.x || (a.x == b.x && a.y < b.y)) h = i;
    }
    const P2 H = m_pts[hole[h]];
    std::vector<size_t> order(ring.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Vertices to the right of the hole first (a bridge to the left may run through the hole itself).
    auto key = [&](size_t i) {
      const P2 v = m_pts[ring[i]];
      return std::pair<int, double>(v.x >= H.x ? 0 : 1, glm::dot(v - H, v - H));
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    size_t chosen = order.front();
    for (size_t i : order) {
      if (Sees(H, m_pts[ring[i]], ring, hole, others)) {
        chosen = i;
        break;
      }
    }
    std::vector<uint32_t> out;
    out.reserve(ring.size() + hole.size() + 2);
    out.insert(out.end(), ring.begin(), ring.begin() + std::ptrdiff_t(chosen) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) out.push_back(hole[(h + k) % hole.size()]);
    out.insert(out.end(), ring.begin() + std::ptrdiff_t(chosen), ring.end());
    ring = std::move(out);
  }

  // Cuts ears off the ring; orient is +1 for a counter-clockwise ring, -1 for a clockwise one.
  void Clip(const std::vector<uint32_t>& ring, double orient, std::vector<uint32_t>& out) {
    const size_t n = ring.size();
    if (n < 3) return;
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
      prev[i] = (i + n - 1) % n;
      next[i] = (i + 1) % n;
    }
    size_t remaining = n, cur = 0, stall = 0;
    int pass = 0;
    while (remaining > 3) {
      const size_t a = prev[cur], c = next[cur];
      if (IsEar(ring, next, a, cur, c, orient, pass)) {
        out.insert(out.end(), {ring[a], ring[cur], ring[c]});
        next[a] = c;
        prev[c] = a;
        --remaining;
        cur = c;
        stall = 0;
        pass = 0;
        continue;
      }
      cur = c;
      if (++stall >= remaining) {
        stall = 0;
        ++pass;  // 0: strict ears, 1: collinear ears allowed, 2: anything (always ends)
      }
    }
    out.insert(out.end(), {ring[prev[cur]], ring[cur], ring[next[cur]]});
  }

 private:
  bool Sees(P2 H, P2 V, const std::vector<uint32_t>& ring, const std::vector<uint32_t>& hole,
            const std::vector<const std::vector<uint32_t>*>& others) const {
    auto crossesAny = [&](const std::vector<uint32_t>& r) {
      for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if (SegmentsCross(H, V, m_pts[r[j]], m_pts[r[i]], m_eps)) return true;
      return false;
    };
    if (crossesAny(ring) || crossesAny(hole)) return false;
    for (const auto* o : others)
      if (crossesAny(*o)) return false;
    const P2 mid = (H + V) * 0.5;
    return InsideRing(m_pts, ring, mid) && !InsideRing(m_pts, hole, mid);
  }

  bool IsEar(const std::vector<uint32_t>& ring, const std::vector<size_t>& next, size_t ia, size_t ib,
             size_t ic, double orient, int pass) const {
    const P2 a = m_pts[ring[ia]], b = m_pts[ring[ib]], c = m_pts[ring[ic]];
    const double turn = orient * Cross(a, b, c);
    if (pass == 0 && turn <= m_eps) return false;
    if (pass == 1 && turn < -m_eps) return false;
    if (pass >= 2) return true;
    // No other point may lie inside (pass 0: nor on the edges, which would leave a T-junction).
    for (size_t k = next[ic]; k != ia; k = next[k]) {
      const P2 p = m_pts[ring[k]];
      if (p == a || p == b || p == c) continue;  // a bridge's doubled point
      const double e1 = orient * Cross(a, b, p), e2 = orient * Cross(b, c, p), e3 = orient * Cross(c, a, p);
      const bool inside = pass == 0 ? (e1 >= -m_eps && e2 >= -m_eps && e3 >= -m_eps)
                                    : (e1 > m_eps && e2 > m_eps && e3 > m_eps);
      if (inside) return false;
    }
    return true;
  }

  const std::vector<P2>& m_pts;
  double m_eps;
};

}  // namespace

double CapTriangulator::SignedArea2(const std::vector<Vec2>& loop) {
  double a = 0;
  for (size_t i = 0, j = loop.size() ? loop.size() - 1 : 0; i < loop.size(); j = i++)
    a += double(loop[j].x) * double(loop[i].y) - double(loop[i].x) * double(loop[j].y);
  return a;
}

std::vector<uint32_t> CapTriangulator::Triangulate(const std::vector<std::vector<Vec2>>& loops) {
  std::vector<P2> pts;
  std::vector<std::vector<uint32_t>> rings;
  std::vector<double> areas;
  double extent = 0;
  for (const auto& loop : loops)
    for (Vec2 p : loop) extent = std::max({extent, double(std::fabs(p.x)), double(std::fabs(p.y))});
  const double areaEps = std::max(extent * extent * 1e-12, std::numeric_limits<double>::min());
  for (const auto& loop : loops) {
    std::vector<uint32_t> ring;
    for (Vec2 p : loop) {
      ring.push_back(uint32_t(pts.size()));
      pts.emplace_back(p.x, p.y);
    }
    const double area = SignedArea2(loop);
    if (ring.size() >= 3 && std::fabs(area) > areaEps) {
      rings.push_back(std::move(ring));
      areas.push_back(area);
    }
  }
  std::vector<uint32_t> out;
  if (rings.empty()) return out;
  size_t largest = 0;
  for (size_t i = 1; i < rings.size(); ++i)
    if (std::fabs(areas[i]) > std::fabs(areas[largest])) largest = i;
  const double orient = areas[largest] > 0 ? 1.0 : -1.0;

  std::vector<size_t> outlines, holes;
  for (size_t i = 0; i < rings.size(); ++i) (areas[i] * orient > 0 ? outlines : holes).push_back(i);
  std::vector<std::vector<size_t>> holesOf(rings.size());
  for (size_t h : holes) {
    // A point of the hole strictly inside the outline decides; the hole's first point may touch it.
    size_t best = SIZE_MAX;
    for (size_t o : outlines) {
      bool inside = false;
      for (uint32_t k : rings[h]) {
        inside = InsideRing(pts, rings[o], pts[k]);
        if (inside) break;
      }
      if (inside && (best == SIZE_MAX || std::fabs(areas[o]) < std::fabs(areas[best]))) best = o;
    }
    if (best != SIZE_MAX) holesOf[best].push_back(h);
  }

  Filler filler(pts, areaEps);
  for (size_t o : outlines) {
    std::vector<uint32_t> ring = rings[o];
    auto& hs = holesOf[o];
    auto maxX = [&](size_t h) {
      double m = -std::numeric_limits<double>::infinity();
      for (uint32_t k : rings[h]) m = std::max(m, pts[k].x);
      return m;
    };
    std::sort(hs.begin(), hs.end(), [&](size_t a, size_t b) { return maxX(a) > maxX(b); });
    for (size_t i = 0; i < hs.size(); ++i) {
      std::vector<const std::vector<uint32_t>*> others;
      for (size_t j = i + 1; j < hs.size(); ++j) others.push_back(&rings[hs[j]]);
      filler.Bridge(ring, rings[hs[i]], others);
    }
    filler.Clip(ring, orient, out);
  }
  return out;
}

}  // namespace eng::cut
