/*
 * Expands each point into two vertices, offset sideways across the line of sight, and joins
 * neighbouring pairs with two triangles. The strip depends on the view, so it must be rebuilt when
 * the camera moves; the bounds depend on the points alone.
 */
#include "engine/render/detail/Ribbon.h"

#include <algorithm>

#include "engine/render/Mesh.h"

namespace eng::detail {
namespace {
Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-9f ? v / len : fallback;
}
}  // namespace

void BuildRibbon(const std::vector<RibbonPoint>& pts, const RenderView& view, bool loop, Mesh& mesh) {
  const size_t n = pts.size();
  if (n < 2) {
    if (mesh.vertexCount() > 0) mesh.Clear();
    return;
  }
  std::vector<Vec3> pos;
  std::vector<Vec3> nor;
  std::vector<Vec2> uv;
  std::vector<Color32> col;
  std::vector<uint32_t> idx;
  // The repeated point gets its own vertices because its u differs from the first one's.
  const size_t count = loop ? n + 1 : n;  // a loop repeats its first point at the end
  pos.reserve(count * 2);
  for (size_t k = 0; k < count; ++k) {
    const size_t i = k % n;
    const RibbonPoint& p = pts[i];
    const bool first = !loop && k == 0, last = !loop && k == count - 1;
    const Vec3 prev = first ? p.position : pts[(i + n - 1) % n].position;
    const Vec3 next = last ? p.position : pts[(i + 1) % n].position;
    // Coinciding points and open ends give a zero direction, and the tangent then follows the
    // other side. In an exact hairpin the two cancel and dirOut is used.
    const Vec3 dirIn = SafeNormalize(p.position - prev, Vec3(0.0f));
    const Vec3 dirOut = SafeNormalize(next - p.position, Vec3(0.0f));
    const Vec3 tangent = SafeNormalize(dirIn + dirOut, dirOut != Vec3(0.0f) ? dirOut : Vec3(1, 0, 0));
    const Vec3 toCamera =
        view.orthographic ? -view.forward : SafeNormalize(view.position - p.position, -view.forward);
    // Looking straight along the strip makes the cross product vanish, so the view's up stands in.
    Vec3 side = SafeNormalize(glm::cross(tangent, toCamera), view.up);
    // Mitre: keep the strip's width across a corner, but never more than twice the width.
    const Vec3 segSide = SafeNormalize(glm::cross(dirOut != Vec3(0.0f) ? dirOut : dirIn, toCamera), side);
    // The dot product is the cosine of half the turn: a right angle facing the camera gives 0.707,
    // so width 1 reaches 0.707 to each side instead of 0.5.
    const float cosHalf = std::max(0.5f, std::abs(glm::dot(side, segSide)));
    const float half = p.width * 0.5f / cosHalf;
    // Without this the closing quad would run the texture back to the first point's u.
    const float u = loop && k == count - 1 ? 1.0f : p.u;
    const Color32 c = Color32::From(p.color);
    pos.push_back(p.position - side * half);
    pos.push_back(p.position + side * half);
    nor.push_back(toCamera);
    nor.push_back(toCamera);
    uv.push_back(Vec2(u, 0.0f));
    uv.push_back(Vec2(u, 1.0f));
    col.push_back(c);
    col.push_back(c);
    if (k > 0) {
      const auto a = static_cast<uint32_t>((k - 1) * 2);
      // Both windings work: ribbons draw without face culling.
      idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  mesh.SetPositions(std::move(pos));
  mesh.SetNormals(std::move(nor));
  mesh.SetUvs(std::move(uv));
  mesh.SetColors(std::move(col));
  mesh.SetIndices(std::move(idx));
}

// Grows the box by the full widest width on all axes, since the view direction is unknown here. No
// points give a default Bounds.
Bounds RibbonBounds(const std::vector<RibbonPoint>& pts) {
  if (pts.empty()) return Bounds{};
  Vec3 mn = pts[0].position, mx = pts[0].position;
  float w = 0;
  for (const RibbonPoint& p : pts) {
    mn = glm::min(mn, p.position);
    mx = glm::max(mx, p.position);
    w = std::max(w, p.width);
  }
  // A mitred corner reaches at most twice half the width out.
  const Vec3 grow(w);
  return Bounds::FromMinMax(mn - grow, mx + grow);
}

}  // namespace eng::detail
