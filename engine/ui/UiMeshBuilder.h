#pragma once
// UiMeshBuilder is what a graphic writes its triangles through while its canvas builds the frame's draw
// list: the graphic gives corners in its own local units (relative to its RectTransform's pivot) and the
// builder takes them to screen pixels, multiplies in the inherited alpha and files them under the right
// texture and mask step. Made by the canvas for one graphic at a time; never kept.
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace eng::ui {

class UiMeshBuilder {
 public:
  UiMeshBuilder(UiDrawList& list, const Mat4& localToWorld, float alpha, UiDrawCommand state);

  /// Texture the next triangles sample (null samples white).
  void SetTexture(const Texture* texture) { m_state.texture = texture; }
  /// An axis-aligned quad in local units (it may turn with the transform). `p0`/`uv0` are the lower-left
  /// corner, `p1`/`uv1` the upper-right.
  void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);
  /// Triangles in local units; indices refer to `verts`.
  void AddTriangles(const UiVertex* verts, size_t vertexCount, const uint32_t* indices, size_t indexCount);
  /// A quad already in screen pixels (text snapped to the pixel grid).
  void AddScreenQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);

  const Mat4& localToWorld() const { return m_toWorld; }
  Vec2 ToScreen(Vec2 local) const { return Vec2(m_toWorld * Vec4(local, 0.0f, 1.0f)); }
  /// Whether local units map to screen pixels without turning or shearing (text may snap to pixels then).
  bool isAxisAligned() const;
  float alpha() const { return m_alpha; }
  /// Colour with the inherited alpha, as the vertices carry it.
  Color32 Final(Color c) const;
  size_t quadsAdded() const { return m_quads; }
  /// For mask holes: every vertex opaque white, so only the texture's shape decides what is cut.
  void SetShapeOnly(bool on) { m_shapeOnly = on; }

 private:
  UiDrawList& m_list;
  Mat4 m_toWorld;
  float m_alpha;
  UiDrawCommand m_state;
  size_t m_quads = 0;
  bool m_shapeOnly = false;
};

}  // namespace eng::ui
