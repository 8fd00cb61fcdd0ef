#include "engine/cut/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/cut/CapTriangulator.h"

namespace eng::cut {
namespace {

struct Vertex {
  Vec3 p{0.0f};
  Vec3 n{0, 1, 0};
  Vec2 uv{0.0f};
  Color32 c;
};

Color32 LerpColor(Color32 a, Color32 b, float t) {
  auto l = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::clamp(std::lround(float(x) + (float(y) - float(x)) * t), 0L, 255L));
  };
  return Color32{l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

// One output mesh under construction. Source vertices and split points are added once each, so halves of
// a smooth mesh stay smooth.
class HalfBuilder {
 public:
  HalfBuilder(size_t runs, size_t sourceVertices) : m_runs(runs), m_fromSource(sourceVertices, kNone) {}

  /// The half's vertex for a source vertex, made by `make` the first time.
  template <class Make>
  uint32_t Source(uint32_t index, Make&& make) {
    uint32_t& slot = m_fromSource[index];
    if (slot == kNone) slot = Add(make());
    return slot;
  }
  uint32_t Add(const Vertex& v) {
    m_p.push_back(v.p);
    m_n.push_back(v.n);
    m_uv.push_back(v.uv);
    m_c.push_back(v.c);
    return uint32_t(m_p.size() - 1);
  }
  void Triangle(size_t run, uint32_t a, uint32_t b, uint32_t c) {
    m_runs[run].insert(m_runs[run].end(), {a, b, c});
    ++m_triangles;
  }
  size_t triangles() const { return m_triangles; }

  std::shared_ptr<Mesh> Finish(const Mesh& source, const char* suffix, bool keepColors) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(source.name() + suffix);
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subs;
    for (const auto& run : m_runs) {
      subs.push_back(SubMesh{uint32_t(indices.size()), uint32_t(run.size())});
      indices.insert(indices.end(), run.begin(), run.end());
    }
    mesh->SetPositions(std::move(m_p));
    mesh->SetNormals(std::move(m_n));
    mesh->SetUvs(std::move(m_uv));
    if (keepColors) mesh->SetColors(std::move(m_c));
    mesh->SetIndices(std::move(indices));
    mesh->SetSubMeshes(std::move(subs));
    return mesh;
  }

 private:
  std::vector<Vec3> m_p, m_n;
  std::vector<Vec2> m_uv;
  std::vector<Color32> m_c;
  std::vector<std::vector<uint32_t>> m_runs;
  static constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> m_fromSource;
  size_t m_triangles = 0;
};

// Gives points that are the same place one id, tolerating the last-bit differences of vertices that
// content duplicates along its seams.
class Welder {
 public:
  explicit Welder(float tolerance) : m_tol(tolerance), m_inv(1.0f / tolerance) {}

  uint32_t Id(Vec3 p) {
    const glm::ivec3 cell(glm::floor(p * m_inv));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = m_cells.find(Key(cell + glm::ivec3(dx, dy, dz)));
          if (it == m_cells.end()) continue;
          for (uint32_t id : it->second)
            if (glm::all(glm::lessThanEqual(glm::abs(m_points[id] - p), Vec3(m_tol)))) return id;
        }
    const uint32_t id = uint32_t(m_points.size());
    m_points.push_back(p);
    m_cells[Key(cell)].push_back(id);
    return id;
  }
  const std::vector<Vec3>& points() const { return m_points; }

 private:
  static uint64_t Key(glm::ivec3 c) {
    return (uint64_t(uint32_t(c.x) & 0x1FFFFF) << 42) | (uint64_t(uint32_t(c.y) & 0x1FFFFF) << 21) |
           uint64_t(uint32_t(c.z) & 0x1FFFFF);
  }
  float m_tol, m_inv;
  std::vector<Vec3> m_points;
  std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
};

uint64_t EdgeKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

class Slicer {
 public:
  Slicer(const Mesh& mesh, const SlicePlane& plane) : m_mesh(mesh), m_plane(plane) {}

  std::optional<SliceResult> Run() {
    if (m_mesh.topology() != MeshTopology::Triangles || m_mesh.vertexCount() == 0) return std::nullopt;
    const Bounds& b = m_mesh.bounds();
    const float size = std::max({b.extents.x, b.extents.y, b.extents.z, 1e-6f}) * 2.0f;
    Classify(size * 1e-6f);
    const auto runs = m_mesh.subMeshes();
    HalfBuilder above(runs.size() + 1, m_mesh.vertexCount()), below(runs.size() + 1, m_mesh.vertexCount());
    m_above = &above;
    m_below = &below;
    Welder welder(size * 1e-6f);
    m_welder = &welder;
    m_sourceWeld.assign(m_mesh.vertexCount(), kNone);
    const auto& idx = m_mesh.indices();
    const uint32_t count = uint32_t(m_mesh.vertexCount());
    for (size_t r = 0; r < runs.size(); ++r) {
      const size_t end = std::min<size_t>(size_t(runs[r].firstIndex) + runs[r].indexCount, idx.size());
      for (size_t t = runs[r].firstIndex; t + 3 <= end; t += 3) {
        const uint32_t v[3] = {idx[t], idx[t + 1], idx[t + 2]};
        if (v[0] >= count || v[1] >= count || v[2] >= count) continue;  // the renderer drops these too
        Triangle(r, v);
      }
    }
    if (above.triangles() == 0 || below.triangles() == 0) return std::nullopt;

    SliceResult result;
    Cap(runs.size(), result);
    const bool colors = !m_mesh.colors().empty();
    result.above = above.Finish(m_mesh, " (above)", colors);
    result.below = below.Finish(m_mesh, " (below)", colors);
    return result;
  }

 private:
  void Classify(float eps) {
    const auto& p = m_mesh.positions();
    m_d.resize(p.size());
    m_side.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
      float d = m_plane.SignedDistance(p[i]);
      int s = d > eps ? 1 : d < -eps ? -1 : 0;
      if (s == 0) d = 0;
      m_d[i] = d;
      m_side[i] = s;
    }
  }

  Vertex Source(uint32_t i) const {
    Vertex v;
    v.p = m_mesh.positions()[i];
    if (i < m_mesh.normals().size()) v.n = m_mesh.normals()[i];
    if (i < m_mesh.uvs().size()) v.uv = m_mesh.uvs()[i];
    if (i < m_mesh.colors().size()) v.c = m_mesh.colors()[i];
    return v;
  }

  // The point where the plane crosses the edge a-b (one end strictly above, the other strictly below). It
  // is worked out from the edge's ends in a fixed order (by place, not by index), so faces that meet along
  // an edge through different vertices of the same place get exactly the same point.
  Vertex SplitPoint(uint32_t a, uint32_t b) const {
    const Vec3 &pa = m_mesh.positions()[a], &pb = m_mesh.positions()[b];
    const bool aFirst = pa.x != pb.x   ? pa.x < pb.x
                        : pa.y != pb.y ? pa.y < pb.y
                        : pa.z != pb.z ? pa.z < pb.z
                                       : a < b;
    const uint32_t lo = aFirst ? a : b, hi = aFirst ? b : a;
    const float t = m_d[lo] / (m_d[lo] - m_d[hi]);
    const Vertex x = Source(lo), y = Source(hi);
    Vertex v;
    v.p = x.p + (y.p - x.p) * t;
    const Vec3 n = x.n + (y.n - x.n) * t;
    v.n = glm::length(n) > 0 ? glm::normalize(n) : x.n;
    v.uv = x.uv + (y.uv - x.uv) * t;
    v.c = LerpColor(x.c, y.c, t);
    return v;
  }

  // A corner of a piece of a split triangle: a source vertex (a == b) or the split point of edge a-b.
  struct Corner {
    uint32_t a, b;
  };

  // Each crossed edge is worked out once: its point, its weld id and its vertex in each half.
  struct Split {
    Vertex v;
    uint32_t weld = kNone, above = kNone, below = kNone;
  };
  Split& SplitOf(uint32_t a, uint32_t b) {
    auto [it, fresh] = m_splitIndex.try_emplace(EdgeKey(a, b), uint32_t(m_splits.size()));
    if (fresh) m_splits.push_back(Split{SplitPoint(a, b)});
    return m_splits[it->second];
  }

  uint32_t Emit(HalfBuilder& half, Corner c) {
    if (c.a == c.b) return half.Source(c.a, [&] { return Source(c.a); });
    Split& s = SplitOf(c.a, c.b);
    uint32_t& slot = &half == m_above ? s.above : s.below;
    if (slot == kNone) slot = half.Add(s.v);
    return slot;
  }
  uint32_t Weld(Corner c) {
    if (c.a != c.b) {
      Split& s = SplitOf(c.a, c.b);
      if (s.weld == kNone) s.weld = m_welder->Id(s.v.p);
      return s.weld;
    }
    uint32_t& w = m_sourceWeld[c.a];
    if (w == kNone) w = m_welder->Id(m_mesh.positions()[c.a]);
    return w;
  }

  void Whole(HalfBuilder& half, size_t run, const uint32_t v[3]) {
    uint32_t ids[3];
    for (int k = 0; k < 3; ++k) ids[k] = half.Source(v[k], [&] { return Source(v[k]); });
    half.Triangle(run, ids[0], ids[1], ids[2]);
  }

  void Triangle(size_t run, const uint32_t v[3]) {
    const int s[3] = {m_side[v[0]], m_side[v[1]], m_side[v[2]]};
    const bool anyAbove = s[0] > 0 || s[1] > 0 || s[2] > 0, anyBelow = s[0] < 0 || s[1] < 0 || s[2] < 0;
    if (!anyAbove && !anyBelow) {  // lies in the plane: it bounds the solid on the side it faces away from
      const Vec3 &a = m_mesh.positions()[v[0]], &b = m_mesh.positions()[v[1]], &c = m_mesh.positions()[v[2]];
      const bool facesUp = glm::dot(glm::cross(b - a, c - a), m_plane.normal) > 0;
      Whole(facesUp ? *m_below : *m_above, run, v);
      return;
    }
    if (!anyBelow || !anyAbove) {
      Whole(anyAbove ? *m_above : *m_below, run, v);
      // An edge lying in the plane may be where the surface passes through it; Cap sorts that out.
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = v[k], b = v[(k + 1) % 3];
        if (s[k] == 0 && s[(k + 1) % 3] == 0) {
          const uint32_t wa = Weld({a, a}), wb = Weld({b, b});
          if (wa == wb) continue;
          // Kept in the above side's direction of travel: along the winding above, against it below.
          (anyAbove ? m_planeEdgesAbove : m_planeEdgesBelow)
              .push_back(anyAbove ? std::pair(wa, wb) : std::pair(wb, wa));
        }
      }
      return;
    }
    // Crossed: walk the corners in winding order and hand each to the side(s) it belongs to. Where the walk
    // leaves the above side is `out`, where it comes back is `in`; the above piece runs out → in along the
    // cut.
    Corner up[4], down[4];
    int nu = 0, nd = 0;
    Corner out{0, 0}, in{0, 0};
    bool haveOut = false, haveIn = false;
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = v[k], b = v[(k + 1) % 3];
      const int sa = s[k], sb = s[(k + 1) % 3], sp = s[(k + 2) % 3];
      if (sa >= 0) up[nu++] = {a, a};
      if (sa <= 0) down[nd++] = {a, a};
      if (sa == 0) {
        if (sp > 0 && sb < 0) out = {a, a}, haveOut = true;
        if (sp < 0 && sb > 0) in = {a, a}, haveIn = true;
      }
      if (sa * sb < 0) {
        up[nu++] = {a, b};
        down[nd++] = {a, b};
        if (sa > 0)
          out = {a, b}, haveOut = true;
        else
          in = {a, b}, haveIn = true;
      }
    }
    auto fan = [&](HalfBuilder& half, const Corner* c, int n) {
      uint32_t ids[4];
      for (int i = 0; i < n; ++i) ids[i] = Emit(half, c[i]);
      for (int i = 1; i + 1 < n; ++i) half.Triangle(run, ids[0], ids[i], ids[i + 1]);
    };
    fan(*m_above, up, nu);
    fan(*m_below, down, nd);
    if (haveOut && haveIn) {
      const uint32_t wo = Weld(out), wi = Weld(in);
      if (wo != wi) m_segments.emplace_back(wo, wi);
    }
  }

  // Joins the cut's segments into loops and fills them on both halves.
  void Cap(size_t capRun, SliceResult& result) {
    // Edges lying in the plane: the same edge seen from above and below is where the surface passes
    // through the plane (both give it the same direction; kept once below). Seen twice from one side, once
    // each way, the surface only touches the plane there: dropped.
    auto addPlaneEdges = [&](const std::vector<std::pair<uint32_t, uint32_t>>& edges) {
      std::vector<std::pair<uint32_t, uint32_t>> sorted = edges;
      std::sort(sorted.begin(), sorted.end());
      for (auto e : edges)
        if (!std::binary_search(sorted.begin(), sorted.end(), std::pair(e.second, e.first)))
          m_segments.push_back(e);
    };
    addPlaneEdges(m_planeEdgesAbove);
    addPlaneEdges(m_planeEdgesBelow);
    std::sort(m_segments.begin(), m_segments.end());
    m_segments.erase(std::unique(m_segments.begin(), m_segments.end()), m_segments.end());

    const auto& pts = m_welder->points();
    std::vector<std::vector<size_t>> outgoing(pts.size());
    for (size_t i = 0; i < m_segments.size(); ++i) outgoing[m_segments[i].first].push_back(i);
    std::vector<bool> used(m_segments.size(), false);
    std::vector<std::vector<uint32_t>> loops;
    for (size_t start = 0; start < m_segments.size(); ++start) {
      if (used[start]) continue;
      std::vector<uint32_t> loop;
      size_t seg = start;
      bool closed = false;
      while (true) {
        used[seg] = true;
        loop.push_back(m_segments[seg].first);
        const uint32_t end = m_segments[seg].second;
        if (end == m_segments[start].first) {
          closed = true;
          break;
        }
        size_t next = SIZE_MAX;
        for (size_t cand : outgoing[end])
          if (!used[cand]) {
            next = cand;
            break;
          }
        if (next == SIZE_MAX) break;
        seg = next;
      }
      if (closed && loop.size() >= 3)
        loops.push_back(std::move(loop));
      else
        ++result.openChains;
    }
    result.capLoops = loops.size();
    if (loops.empty()) return;

    const Vec3 n = m_plane.normal;
    const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(helper, n));
    const Vec3 w = glm::cross(n, u);
    std::vector<std::vector<Vec2>> flat;
    std::vector<uint32_t> ids;
    for (const auto& loop : loops) {
      std::vector<Vec2> f;
      for (uint32_t id : loop) {
        f.emplace_back(glm::dot(pts[id], u), glm::dot(pts[id], w));
        ids.push_back(id);
      }
      flat.push_back(std::move(f));
    }
    const std::vector<uint32_t> tris = CapTriangulator::Triangulate(flat);
    // The loops run the way the above side's walls travel them, and the triangles turn with the loops: so
    // they are the below cap as they stand and the above cap reversed.
    auto fill = [&](HalfBuilder& half, Vec3 normal, bool reverse) {
      std::unordered_map<uint32_t, uint32_t> made;
      auto vertex = [&](uint32_t flatIndex) {
        const uint32_t id = ids[flatIndex];
        auto [it, fresh] = made.try_emplace(id, 0);
        if (fresh) {
          Vertex v;
          v.p = pts[id];
          v.n = normal;
          v.uv = Vec2(glm::dot(pts[id], u), glm::dot(pts[id], w));
          it->second = half.Add(v);
        }
        return it->second;
      };
      for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const uint32_t a = vertex(tris[t]), b = vertex(tris[t + 1]), c = vertex(tris[t + 2]);
        if (reverse)
          half.Triangle(capRun, a, c, b);
        else
          half.Triangle(capRun, a, b, c);
      }
    };
    fill(*m_above, -n, true);
    fill(*m_below, n, false);
  }

  static constexpr uint32_t kNone = UINT32_MAX;
  const Mesh& m_mesh;
  SlicePlane m_plane;
  std::vector<Split> m_splits;
  std::unordered_map<uint64_t, uint32_t> m_splitIndex;
  std::vector<uint32_t> m_sourceWeld;
  std::vector<float> m_d;
  std::vector<int> m_side;
  HalfBuilder* m_above = nullptr;
  HalfBuilder* m_below = nullptr;
  Welder* m_welder = nullptr;
  std::vector<std::pair<uint32_t, uint32_t>> m_segments;  // cut lines, above side's direction
  std::vector<std::pair<uint32_t, uint32_t>> m_planeEdgesAbove, m_planeEdgesBelow;
};

}  // namespace

std::optional<SliceResult> MeshSlicer::Slice(const Mesh& mesh, const SlicePlane& plane) {
  return Slicer(mesh, plane).Run();
}

}  // namespace eng::cut
