/*
 * Turns a graphic's local geometry into screen-space vertices and appends them to a shared draw
 * list under the current draw state. Final and ToScreen do the colour and position work, except
 * that AddScreenQuad takes its corners as they are.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::ui {

UiMeshBuilder::UiMeshBuilder(UiDrawList& list, const Mat4& localToWorld, float alpha, UiDrawCommand state)
    : m_list(list), m_toWorld(localToWorld), m_alpha(alpha), m_state(state) {}

Color32 UiMeshBuilder::Final(Color c) const {
  if (m_shapeOnly) return Color32{};
  c.a *= m_alpha;
  return Color32::From(c);
}

bool UiMeshBuilder::isAxisAligned() const {
  const float eps = 1e-4f;
  // The off-diagonal terms carry turn and shear. The diagonal must be positive too, since a half
  // turn or a mirroring leaves the others at zero.
  return std::fabs(m_toWorld[0][1]) < eps && std::fabs(m_toWorld[1][0]) < eps && m_toWorld[0][0] > 0 &&
         m_toWorld[1][1] > 0;
}

void UiMeshBuilder::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
  const Color32 c = Final(color);
  const UiVertex v[4] = {{ToScreen(p0), uv0, c},
                         {ToScreen(Vec2(p1.x, p0.y)), Vec2(uv1.x, uv0.y), c},
                         {ToScreen(p1), uv1, c},
                         {ToScreen(Vec2(p0.x, p1.y)), Vec2(uv0.x, uv1.y), c}};
  static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  m_list.AddTriangles(m_state, v, 4, idx, 6);
  ++m_quads;
}

void UiMeshBuilder::AddScreenQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
  m_list.AddQuad(m_state, p0, p1, uv0, uv1, Final(color));
  ++m_quads;
}

void UiMeshBuilder::AddTriangles(const UiVertex* verts, size_t vertexCount, const uint32_t* indices,
                                 size_t indexCount) {
  if (!verts || vertexCount == 0) return;
  // Works on a copy, so the caller's vertices stay in local units.
  std::vector<UiVertex> world(verts, verts + vertexCount);
  for (auto& v : world) {
    v.position = ToScreen(v.position);
    if (m_shapeOnly) {
      v.color = Color32{};
    } else {
      // Clamping keeps the product within a byte: 200 at alpha 0.5 gives 100.
      v.color.a = static_cast<uint8_t>(std::lround(v.color.a * std::clamp(m_alpha, 0.0f, 1.0f)));
    }
  }
  m_list.AddTriangles(m_state, world.data(), world.size(), indices, indexCount);
  m_quads += indexCount / 6;
}

}  // namespace eng::ui
