#pragma once
// LineRenderer draws a strip through two or more points that always faces the camera: the board's links
// between nodes, guides. Points are in world space or in the object's own space (useWorldSpace false,
// then they move with the object). Width and colour run from the start to the end of the line by length.
// Without a material it draws with "Sprites/Default". Owned by its game object.
#include <memory>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Copyable<LineRenderer, Renderer> {
 public:
  LineRenderer();
  LineRenderer(const LineRenderer& other);

  int positionCount() const { return static_cast<int>(m_points.size()); }
  /// Grows with points at the origin or drops points from the end.
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const;
  /// Ignored for an index outside 0..positionCount-1.
  void SetPosition(int index, Vec3 p);
  void SetPositions(std::vector<Vec3> points);
  const std::vector<Vec3>& positions() const { return m_points; }

  bool useWorldSpace() const { return m_worldSpace; }
  void SetUseWorldSpace(bool world) { m_worldSpace = world; }
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  float startWidth() const { return m_startWidth; }
  void SetStartWidth(float w) { m_startWidth = w < 0 ? 0 : w; }
  float endWidth() const { return m_endWidth; }
  void SetEndWidth(float w) { m_endWidth = w < 0 ? 0 : w; }
  void SetWidth(float w) { SetStartWidth(w), SetEndWidth(w); }
  float widthMultiplier() const { return m_widthMultiplier; }
  void SetWidthMultiplier(float k) { m_widthMultiplier = k < 0 ? 0 : k; }

  /// The colour along the line (0 = first point). Setting start/end colours makes a two-key gradient.
  const Gradient& colorGradient() const { return m_gradient; }
  void SetColorGradient(Gradient g) { m_gradient = std::move(g); }
  Color startColor() const { return m_gradient.Evaluate(0.0f); }
  Color endColor() const { return m_gradient.Evaluate(1.0f); }
  void SetColors(Color start, Color end) { m_gradient = Gradient::Between(start, end); }

  Bounds worldBounds() const override;
  bool hasBounds() const override { return m_points.size() >= 2; }
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

 private:
  std::vector<Vec3> WorldPositions() const;

  std::vector<Vec3> m_points;
  bool m_worldSpace = true;
  bool m_loop = false;
  float m_startWidth = 0.1f, m_endWidth = 0.1f, m_widthMultiplier = 1.0f;
  Gradient m_gradient;
  std::shared_ptr<Mesh> m_mesh;  // rebuilt for each camera that sees it
};

}  // namespace eng
