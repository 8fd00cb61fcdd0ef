#include "engine/render/ScreenQuad.h"

#include "engine/render/Mesh.h"

namespace eng {

ScreenQuad::ScreenQuad() {
  SetShadowCastingMode(ShadowCastingMode::Off);
}

const std::shared_ptr<Mesh>& ScreenQuad::QuadMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    auto m = std::make_shared<Mesh>();
    m->SetName("ScreenQuad");
    m->SetPositions({Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)});
    m->SetUvs({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
    m->SetIndices({0, 2, 1, 0, 3, 2});
    return m;
  }();
  return mesh;
}

const std::shared_ptr<Material>& ScreenQuad::CopyMaterial() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>("Screen/Copy");
  return material;
}

Bounds ScreenQuad::worldBounds() const {
  // Seen by every camera that sees its layer: a box no view can miss.
  return Bounds{Vec3(0.0f), Vec3(1e7f)};
}

void ScreenQuad::CollectDraws(const RenderView&, std::vector<DrawItem>& out) {
  const Material* m = sharedMaterial() ? sharedMaterial().get() : CopyMaterial().get();
  const Texture* picture = m_texture ? m_texture.get() : m->mainTexture().get();
  if (!picture) return;
  DrawItem d;
  d.mesh = QuadMesh().get();
  d.material = m;
  d.texture = picture;
  // Before everything else the camera draws, whatever the material's queue says.
  d.queue = RenderQueue::Background - 1;
  d.sortingOrder = sortingOrder();
  d.renderer = this;
  d.twoSided = true;
  out.push_back(d);
}

}  // namespace eng
