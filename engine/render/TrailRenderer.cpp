/*
 * Turns the recent positions of an object into one strip mesh. PrepareFrame ages the points
 * against the trail's own clock and notes the current position; CollectDraws reads both, rebuilds
 * the mesh in place and queues a single draw item. That item holds plain pointers to the mesh, the
 * material and this renderer, so they must outlive its use.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/detail/Ribbon.h"

namespace eng {
TrailRenderer::TrailRenderer() : m_mesh(std::make_shared<Mesh>()) {
  SetSharedMaterial(std::make_shared<Material>("Sprites/Default"));
}

TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Copyable(o),
      m_time(o.m_time),
      m_startWidth(o.m_startWidth),
      m_endWidth(o.m_endWidth),
      m_widthMultiplier(o.m_widthMultiplier),
      m_minVertexDistance(o.m_minVertexDistance),
      m_emitting(o.m_emitting),
      m_gradient(o.m_gradient),
      m_mesh(std::make_shared<Mesh>()) {}

void TrailRenderer::PrepareFrame(float deltaTime) {
  // A negative step counts as 0, so points stay sorted by birth and the loop can stop at the first
  // one young enough.
  m_clock += deltaTime > 0 ? deltaTime : 0;
  while (!m_points.empty() && m_clock - m_points.front().born > m_time) m_points.pop_front();
  if (!m_emitting || !transform()) return;
  const Vec3 here = transform()->position();
  // The strict comparison keeps a resting object from adding duplicates even at distance 0.
  if (m_points.empty() || glm::length(here - m_points.back().position) > m_minVertexDistance) {
    if (m_points.empty() || here != m_points.back().position) m_points.push_back({here, m_clock});
  }
}

bool TrailRenderer::hasBounds() const {
  return !m_points.empty();
}

Bounds TrailRenderer::worldBounds() const {
  Bounds b{transform() ? transform()->position() : Vec3(0.0f), Vec3(0.0f)};
  for (const Point& p : m_points) b.Encapsulate(p.position);
  const float w = std::max(m_startWidth, m_endWidth) * m_widthMultiplier;
  b.extents += Vec3(w);
  return b;
}

void TrailRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  const Material* m = MaterialAt(0);
  // The m_time test also guards the division by it below.
  if (!m || m_points.empty() || m_time <= 0) return;
  std::vector<detail::RibbonPoint> pts;
  pts.reserve(m_points.size() + 1);
  const Vec3 head = transform()->position();
  auto add = [&](Vec3 p, double age) {
    const float t = math::Clamp01(static_cast<float>(age / m_time));
    pts.push_back(
        {p, math::Lerp(m_startWidth, m_endWidth, t) * m_widthMultiplier, m_gradient.Evaluate(t), t});
  };
  // Joins the strip to the object when it has moved since the last noted point.
  if (head != m_points.back().position) add(head, 0.0);
  // Newest first, so t rises along the strip: age 2 of 5 seconds gives t = 0.4, and widths 1 to 0
  // give 0.6.
  for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) add(it->position, m_clock - it->born);
  detail::BuildRibbon(pts, view, false, *m_mesh);
  if (m_mesh->indices().empty()) return;
  DrawItem d;
  d.mesh = m_mesh.get();
  d.material = m;
  d.queue = m->renderQueue();
  d.sortingOrder = sortingOrder();
  d.distance =
      view.orthographic ? glm::dot(head - view.position, view.forward) : glm::length(head - view.position);
  d.renderer = this;
  d.twoSided = true;
  out.push_back(d);
}

}  // namespace eng
