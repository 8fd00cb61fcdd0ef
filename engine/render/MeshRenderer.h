#pragma once
// MeshRenderer draws the mesh of the MeshFilter on its game object with its materials (material i draws
// sub-mesh i; the last material also draws any further sub-meshes).
#include "engine/render/Renderer.h"

namespace eng {

class MeshFilter;

class MeshRenderer : public Copyable<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other) = default;

  Bounds worldBounds() const override;
  bool hasBounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

 private:
  MeshFilter* filter() const;
};

}  // namespace eng
