#pragma once
// UiDrawList is what one canvas hands to the renderer each frame: textured, coloured triangles in pixel
// space (origin at the bottom-left of the window's drawable area, y up), grouped in commands that share a
// texture, a clip rectangle and a mask step. The canvas (engine/ui) owns its list and rebuilds it when it
// changes; the renderer only reads it during RenderFrame and never keeps a pointer past the frame.
//
// Masks use the stencil buffer, cleared to 0 at the start of every list. A mask graphic is a Push
// command: where its texels are not transparent and the stencil equals ref − 1, the stencil becomes ref
// (colour written only when `writeColor`). Children then draw with Inside (stencil == ref) or Outside
// (stencil != ref); a Pop command undoes the push (stencil ref → ref − 1) so siblings are unaffected.
// A darkening overlay with holes: Push the hole images (ref 1, writeColor false), then draw the overlay
// with Outside ref 1.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"

namespace eng {

class Texture;
class Material;

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Color32 From(const Color& c);
  friend bool operator==(const Color32&, const Color32&) = default;
};

struct UiVertex {
  Vec2 position;  // pixels, origin bottom-left
  Vec2 uv;        // texture coordinates, origin bottom-left
  Color32 color;  // multiplies the texel (straight, not premultiplied, alpha)
};

enum class UiMaskOp : uint8_t {
  None,     // the stencil is ignored
  Push,     // mask graphic: stencil ref-1 -> ref where the texel's alpha is above 1/255
  Pop,      // undo a Push with the same ref and geometry (no colour)
  Inside,   // draw only where stencil == ref
  Outside,  // draw only where stencil != ref
};

enum class UiBlend : uint8_t { Alpha, Additive, Premultiplied };

struct UiDrawCommand {
  const Texture* texture = nullptr;  // null samples white
  /// An optional material for special looks (a render texture with a stylising shader); null draws with
  /// the canvas's default textured shader. Its "_Color" multiplies the vertex colour.
  const Material* material = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clip = false;  // scissor to clipRect (pixels, origin bottom-left)
  float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  UiMaskOp mask = UiMaskOp::None;
  uint8_t stencilRef = 0;
  bool writeColor = true;  // for Push: also draw the mask graphic itself
  UiBlend blend = UiBlend::Alpha;
  /// At or above 0: this command draws the list's 3D batch of that index (its triangles count is 0).
  int32_t meshBatch = -1;
};

/// 3D renderers drawn at one point of a canvas's drawing order (a miniature model on a screen): the
/// items are collected in the canvas's pixel space and drawn with `view` (an orthographic projection of
/// that space) over a depth buffer cleared inside the clip rectangle, lit or unlit as their materials say.
/// Whatever the canvas draws after the batch covers it.
struct UiMeshBatch {
  std::vector<DrawItem> items;
  RenderView view;
  bool clip = false;
  float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

struct UiDrawList {
  /// Lists are drawn in ascending order (equal orders keep submission order), after every camera.
  int sortingOrder = 0;
  /// Size of the pixel space the positions were laid out in; the renderer scales to the real drawable
  /// size when they differ (the window was resized after layout). 0 means "the drawable size".
  float referenceWidth = 0, referenceHeight = 0;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  std::vector<UiMeshBatch> meshBatches;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    meshBatches.clear();
  }
  /// Appends a 3D batch as its own command (nothing merges into it). An empty batch adds nothing.
  void AddMeshBatch(UiMeshBatch batch);
  /// Appends an axis-aligned quad (two triangles) to the last command when its state matches `state`,
  /// else starts a new command with that state. `pos`/`uv` are bottom-left and top-right corners.
  void AddQuad(const UiDrawCommand& state, Vec2 pos0, Vec2 pos1, Vec2 uv0, Vec2 uv1, Color32 color);
  /// Appends triangles (indices relative to the given vertices) under `state`, merging like AddQuad.
  void AddTriangles(const UiDrawCommand& state, const UiVertex* verts, size_t vertexCount,
                    const uint32_t* idx, size_t indexCount);
};

}  // namespace eng
