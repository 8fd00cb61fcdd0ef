#pragma once
// TrailRenderer draws a fading strip behind its moving object: each drawn frame it notes where the object
// is, and points older than `time` seconds of game time fall away. Width and colour run from the head
// (the object, 0) to the tail (the oldest point, 1). Copies start with no trail. Without a material it
// draws with "Sprites/Default". Owned by its game object.
#include <deque>
#include <memory>

#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class TrailRenderer : public Copyable<TrailRenderer, Renderer> {
 public:
  TrailRenderer();
  TrailRenderer(const TrailRenderer& other);

  /// How long a point lives, in game seconds.
  float time() const { return m_time; }
  void SetTime(float seconds) { m_time = seconds < 0 ? 0 : seconds; }
  float startWidth() const { return m_startWidth; }
  void SetStartWidth(float w) { m_startWidth = w < 0 ? 0 : w; }
  float endWidth() const { return m_endWidth; }
  void SetEndWidth(float w) { m_endWidth = w < 0 ? 0 : w; }
  float widthMultiplier() const { return m_widthMultiplier; }
  void SetWidthMultiplier(float k) { m_widthMultiplier = k < 0 ? 0 : k; }
  const Gradient& colorGradient() const { return m_gradient; }
  void SetColorGradient(Gradient g) { m_gradient = std::move(g); }
  /// A new point is noted only once the object moved this far from the last one (0: every frame).
  float minVertexDistance() const { return m_minVertexDistance; }
  void SetMinVertexDistance(float d) { m_minVertexDistance = d < 0 ? 0 : d; }
  /// While false no new points are noted; the trail still fades.
  bool emitting() const { return m_emitting; }
  void SetEmitting(bool e) { m_emitting = e; }
  /// Forgets every point (after a jump, so no strip spans the jump).
  void Clear() { m_points.clear(); }
  /// Points currently kept (without the head).
  size_t pointCount() const { return m_points.size(); }

  Bounds worldBounds() const override;
  bool hasBounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;
  void PrepareFrame(float deltaTime) override;

 private:
  struct Point {
    Vec3 position;
    double born;
  };

  float m_time = 5.0f;
  float m_startWidth = 1.0f, m_endWidth = 0.0f, m_widthMultiplier = 1.0f;
  float m_minVertexDistance = 0.0f;
  bool m_emitting = true;
  Gradient m_gradient;
  std::deque<Point> m_points;  // oldest first
  double m_clock = 0;          // game seconds this trail has been drawn for
  std::shared_ptr<Mesh> m_mesh;
};

}  // namespace eng
