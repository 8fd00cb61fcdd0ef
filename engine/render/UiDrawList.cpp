/*
 * Packs quads and triangles into shared vertex and index arrays and cuts them into commands.
 * AddQuad goes through AddTriangles, which lets CommandFor either extend the last command or start
 * a new one; AddMeshBatch appends a command that refers to a 3D batch by index. Only the last
 * command can grow, so commands keep the order of the calls.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

namespace eng {
namespace {
// Clamping first keeps the cast in range; adding 0.5 rounds to nearest, so 0.5 becomes 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Clip rectangles count only while clipping is on, so leftover values do not split a batch.
bool SameState(const UiDrawCommand& a, const UiDrawCommand& b) {
  return a.texture == b.texture && a.material == b.material && a.clip == b.clip &&
         (!a.clip || (a.clipX == b.clipX && a.clipY == b.clipY && a.clipWidth == b.clipWidth &&
                      a.clipHeight == b.clipHeight)) &&
         a.mask == b.mask && a.stencilRef == b.stencilRef && a.writeColor == b.writeColor &&
         a.blend == b.blend && a.meshBatch == b.meshBatch;
}

// Mask pushes and pops change the stencil for whatever follows, so they never merge with a neighbour.
UiDrawCommand& CommandFor(UiDrawList& list, const UiDrawCommand& state) {
  const bool mergeable = state.mask != UiMaskOp::Push && state.mask != UiMaskOp::Pop;
  if (mergeable && !list.commands.empty()) {
    UiDrawCommand& last = list.commands.back();
    // A command covers one unbroken index range: one with firstIndex 6 and indexCount 6 may grow
    // only while the list holds exactly 12 indices.
    if (SameState(last, state) && last.firstIndex + last.indexCount == list.indices.size()) return last;
  }
  UiDrawCommand c = state;
  c.firstIndex = static_cast<uint32_t>(list.indices.size());
  c.indexCount = 0;
  list.commands.push_back(c);
  return list.commands.back();
}
}  // namespace

Color32 Color32::From(const Color& c) {
  return Color32{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void UiDrawList::AddQuad(const UiDrawCommand& state, Vec2 pos0, Vec2 pos1, Vec2 uv0, Vec2 uv1,
                         Color32 color) {
  const UiVertex v[4] = {{pos0, uv0, color},
                         {Vec2(pos1.x, pos0.y), Vec2(uv1.x, uv0.y), color},
                         {pos1, uv1, color},
                         {Vec2(pos0.x, pos1.y), Vec2(uv0.x, uv1.y), color}};
  static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(state, v, 4, idx, 6);
}

void UiDrawList::AddTriangles(const UiDrawCommand& state, const UiVertex* verts, size_t vertexCount,
                              const uint32_t* idx, size_t indexCount) {
  if (!verts || !idx || vertexCount == 0 || indexCount == 0) return;
  // `cmd` refers into `commands`, so nothing may be added to that vector until the loop is done.
  // `verts` and `idx` must not point into this list's own arrays, which may reallocate here.
  UiDrawCommand& cmd = CommandFor(*this, state);
  // Taken before the insert: with 4 vertices already stored, index 2 becomes 6.
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts, verts + vertexCount);
  for (size_t i = 0; i < indexCount; ++i) {
    if (idx[i] >= vertexCount) continue;  // a bad index would read outside this element's vertices
    indices.push_back(base + idx[i]);
    ++cmd.indexCount;
  }
}

void UiDrawList::AddMeshBatch(UiMeshBatch batch) {
  if (batch.items.empty()) return;
  UiDrawCommand c;
  // The index is the size before the push, so the first batch gets 0. Triangle commands with the
  // default -1 therefore never match this one.
  c.meshBatch = static_cast<int32_t>(meshBatches.size());
  c.firstIndex = static_cast<uint32_t>(indices.size());
  c.clip = batch.clip;
  c.clipX = batch.clipX;
  c.clipY = batch.clipY;
  c.clipWidth = batch.clipWidth;
  c.clipHeight = batch.clipHeight;
  meshBatches.push_back(std::move(batch));
  commands.push_back(c);
}

}  // namespace eng
