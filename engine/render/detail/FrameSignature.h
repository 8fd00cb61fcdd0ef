#pragma once
// FrameSignature is a 64-bit digest of everything one frame's picture is made from: the drawable size,
// each camera's pass (target, viewport, clears, matrices, lighting) with its draw items in drawing order
// (mesh, material and texture by name and version, placement), and the canvases' draw lists (vertices,
// indices, commands, 3D batches). Two frames with the same digest show the same picture, so the renderer
// presents a frame only when the digest moved: whatever changed it (a transform, a tween, a material
// property, a texture upload, a canvas rebuild, a camera move) is seen without anyone asking for a frame.
// Cost: one pass over the collected items and the lists' bytes (tens of microseconds on a busy screen).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/detail/RenderDevice.h"

namespace eng {
class Material;
class Mesh;
class Texture;
}  // namespace eng

namespace eng::detail {

class FrameSignature {
 public:
  explicit FrameSignature(int width, int height);
  void AddPass(const CameraPass& pass, const std::vector<const DrawItem*>& items);
  void AddUi(const std::vector<const UiDrawList*>& lists);
  /// A pass without its items: target, viewport, clears, matrices and lighting.
  void AddPassHeader(const CameraPass& pass);
  void AddItem(const DrawItem& item) { MixItem(item); }
  uint64_t value() const { return m_hash; }

 private:
  void Mix(uint64_t v);
  void MixBytes(const void* data, size_t size);
  template <class T>
  void MixValue(const T& v) {
    MixBytes(&v, sizeof v);
  }
  void MixItem(const DrawItem& item);
  void MixView(const RenderView& view);
  void MixMaterial(const Material* material);
  void MixTexture(const Texture* texture);
  void MixMesh(const Mesh* mesh);

  uint64_t m_hash = 0x9e3779b97f4a7c15ull;
};

}  // namespace eng::detail
