#pragma once
// SpriteRenderer shows a sprite as a flat picture in the scene (markers on the board, the apple in the
// route collection), facing the object's -z side, sized by the sprite's pixels per unit and placed by its
// pivot. Its colour tints the picture; sorting order puts it before or after other see-through things.
// Without a material it draws with "Sprites/Default". Owned by its game object.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Copyable<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer();
  SpriteRenderer(const SpriteRenderer& other);

  const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
  /// Null shows nothing.
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Color color() const { return m_color; }
  void SetColor(Color c);
  bool flipX() const { return m_flipX; }
  void SetFlipX(bool f);
  bool flipY() const { return m_flipY; }
  void SetFlipY(bool f);

  Bounds worldBounds() const override;
  bool hasBounds() const override { return m_sprite != nullptr; }
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;

 private:
  void Rebuild();

  std::shared_ptr<Sprite> m_sprite;
  Color m_color{1, 1, 1, 1};
  bool m_flipX = false, m_flipY = false;
  std::shared_ptr<Mesh> m_mesh;
};

}  // namespace eng
