/*
 * Bakes a sprite into a four-vertex mesh and offers that mesh as a single draw item. Each setter
 * calls Rebuild at once, so size, pivot, flips and tint all live in the vertices; the transform is
 * applied only when bounds or draws are asked for.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace eng {

SpriteRenderer::SpriteRenderer() : m_mesh(std::make_shared<Mesh>()) {
  SetSharedMaterial(std::make_shared<Material>("Sprites/Default"));
}

// The copy gets its own mesh because Rebuild writes into it in place; a shared one would let
// either renderer change the other's picture.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Copyable(o),
      m_sprite(o.m_sprite),
      m_color(o.m_color),
      m_flipX(o.m_flipX),
      m_flipY(o.m_flipY),
      m_mesh(std::make_shared<Mesh>()) {
  Rebuild();
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  m_sprite = std::move(sprite);
  Rebuild();
}
void SpriteRenderer::SetColor(Color c) {
  m_color = c;
  Rebuild();
}
void SpriteRenderer::SetFlipX(bool f) {
  m_flipX = f;
  Rebuild();
}
void SpriteRenderer::SetFlipY(bool f) {
  m_flipY = f;
  Rebuild();
}

void SpriteRenderer::Rebuild() {
  if (!m_sprite) {
    m_mesh->Clear();
    return;
  }
  const Vec2 size = m_sprite->size();
  // A 200x100 pixel sprite at 100 per unit with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1. Flips
  // swap only the texture coordinates, so the quad stays put.
  const Vec2 lo = -m_sprite->pivot() * size, hi = lo + size;
  const Rect uv = m_sprite->uvRect();
  float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
  if (m_flipX) std::swap(u0, u1);
  if (m_flipY) std::swap(v0, v1);
  const Color32 c = Color32::From(m_color);
  m_mesh->SetPositions({Vec3(lo.x, lo.y, 0), Vec3(lo.x, hi.y, 0), Vec3(hi.x, hi.y, 0), Vec3(hi.x, lo.y, 0)});
  m_mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
  m_mesh->SetUvs({Vec2(u0, v0), Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0)});
  m_mesh->SetColors(std::vector<Color32>(4, c));
  m_mesh->SetIndices({0, 1, 2, 0, 2, 3});
}

Bounds SpriteRenderer::worldBounds() const {
  return m_mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  const Material* m = MaterialAt(0);
  if (!m || !m_sprite) return;
  DrawItem d;
  // Mesh and texture are borrowed pointers, held by this renderer and its sprite, so the item must
  // not be used after either is gone.
  d.mesh = m_mesh.get();
  d.material = m;
  d.texture = m_sprite->texture().get();
  d.model = transform()->localToWorldMatrix();
  d.queue = m->renderQueue();
  d.sortingOrder = sortingOrder();
  const Vec3 c = Vec3(d.model * Vec4(m_mesh->bounds().center, 1.0f));
  d.distance = view.orthographic ? glm::dot(c - view.position, view.forward) : glm::length(c - view.position);
  d.renderer = this;
  d.twoSided = true;
  out.push_back(d);
}

}  // namespace eng
