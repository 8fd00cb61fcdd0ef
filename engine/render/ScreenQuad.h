#pragma once
// ScreenQuad draws one picture over the whole viewport of every camera that sees its layer, behind
// everything that camera draws and without depth: a camera's background picture (the device camera's
// view in AR) or a stylised copy of a render texture. Its material picks the look: "Screen/Copy" (the
// default) shows the picture as it is, "Screen/OilPainting" paints it ("_BrushSize", in texels of the
// picture, 1 to 8). The picture set here wins over the material's "_MainTex"; without either nothing is
// drawn. A component on its game object; the picture and material are shared with whoever else holds
// them. Its place in the scene does not matter, and it is never culled.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

class Mesh;

class ScreenQuad : public Copyable<ScreenQuad, Renderer> {
 public:
  ScreenQuad();
  ScreenQuad(const ScreenQuad& other) = default;

  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }

  Bounds worldBounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  /// The quad every ScreenQuad draws: clip-space corners (-1, -1) to (1, 1), uv 0 to 1.
  static const std::shared_ptr<Mesh>& QuadMesh();
  /// The shared material of plain copies.
  static const std::shared_ptr<Material>& CopyMaterial();

 private:
  std::shared_ptr<Texture> m_texture;
};

}  // namespace eng
