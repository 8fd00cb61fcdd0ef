/*
 * Turns a row of points into a camera-facing strip. WorldPositions brings the points into world
 * space, Sample gives each one a width and colour by its share of the length, and the ribbon
 * helper writes the strip into this renderer's own mesh. The bounds go through the same two steps
 * as the drawing, so both see the same points and widths. The draw item's model matrix is left at
 * its default because the points are already in world space.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/detail/Ribbon.h"

namespace eng {
namespace {
// Width and colour along the line by length, so unevenly spaced points shade evenly.
std::vector<detail::RibbonPoint> Sample(const std::vector<Vec3>& world, float w0, float w1, float k,
                                        const Gradient& g) {
  // Running length up to each point: points at 0, 1 and 4 on an axis give 0, 1, 4 and so t = 0,
  // 0.25, 1.
  std::vector<float> along(world.size(), 0.0f);
  for (size_t i = 1; i < world.size(); ++i) along[i] = along[i - 1] + glm::length(world[i] - world[i - 1]);
  const float total = world.empty() ? 0.0f : along.back();
  std::vector<detail::RibbonPoint> pts;
  pts.reserve(world.size());
  for (size_t i = 0; i < world.size(); ++i) {
    // When all points coincide the length is zero, so t falls back to the index share; a single
    // point gets 0.
    const float t =
        total > 0 ? along[i] / total : (world.size() > 1 ? float(i) / float(world.size() - 1) : 0.0f);
    pts.push_back({world[i], math::Lerp(w0, w1, t) * k, g.Evaluate(t), t});
  }
  return pts;
}
}  // namespace

LineRenderer::LineRenderer() : m_mesh(std::make_shared<Mesh>()) {
  SetSharedMaterial(std::make_shared<Material>("Sprites/Default"));
  m_points = {Vec3(0, 0, 0), Vec3(0, 0, 1)};
}

// The copy gets its own mesh because CollectDraws rewrites it; a shared one would show whichever
// line was built last.
LineRenderer::LineRenderer(const LineRenderer& o)
    : Copyable(o),
      m_points(o.m_points),
      m_worldSpace(o.m_worldSpace),
      m_loop(o.m_loop),
      m_startWidth(o.m_startWidth),
      m_endWidth(o.m_endWidth),
      m_widthMultiplier(o.m_widthMultiplier),
      m_gradient(o.m_gradient),
      m_mesh(std::make_shared<Mesh>()) {}

void LineRenderer::SetPositionCount(int count) {
  m_points.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f));
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? m_points[static_cast<size_t>(index)] : Vec3(0.0f);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) m_points[static_cast<size_t>(index)] = p;
}

void LineRenderer::SetPositions(std::vector<Vec3> points) {
  m_points = std::move(points);
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (m_worldSpace || !transform()) return m_points;
  std::vector<Vec3> out;
  out.reserve(m_points.size());
  const Mat4& m = transform()->localToWorldMatrix();
  for (const Vec3& p : m_points) out.push_back(Vec3(m * Vec4(p, 1.0f)));
  return out;
}

Bounds LineRenderer::worldBounds() const {
  return detail::RibbonBounds(
      Sample(WorldPositions(), m_startWidth, m_endWidth, m_widthMultiplier, m_gradient));
}

void LineRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  const Material* m = MaterialAt(0);
  if (!m) return;
  const auto pts = Sample(WorldPositions(), m_startWidth, m_endWidth, m_widthMultiplier, m_gradient);
  // A loop needs at least three points: with two, the closing piece would only run back over the
  // first.
  detail::BuildRibbon(pts, view, m_loop && pts.size() > 2, *m_mesh);
  if (m_mesh->indices().empty()) return;
  DrawItem d;
  d.mesh = m_mesh.get();
  d.material = m;
  d.queue = m->renderQueue();
  d.sortingOrder = sortingOrder();
  const Vec3 c = detail::RibbonBounds(pts).center;
  // An orthographic view sorts by depth along its forward axis, a perspective one by straight
  // distance: an offset of (3, 0, 4) with forward +z gives 4 or 5.
  d.distance = view.orthographic ? glm::dot(c - view.position, view.forward) : glm::length(c - view.position);
  d.renderer = this;
  d.twoSided = true;
  out.push_back(d);
}

}  // namespace eng
