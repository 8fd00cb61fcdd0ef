/*
 * Fixes a sprite's pixel rectangle when it is built, falling back to the white texture for null,
 * so uvRect can divide by a real texture's size.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace eng {

Sprite::Sprite(std::shared_ptr<Texture> texture)
    : m_texture(texture ? std::move(texture) : std::shared_ptr<Texture>(Texture::White())),
      m_rect{0, 0, static_cast<float>(m_texture->width()), static_cast<float>(m_texture->height())} {}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, Vec4 border)
    : m_texture(texture ? std::move(texture) : std::shared_ptr<Texture>(Texture::White())),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      m_border(glm::max(border, Vec4(0.0f))) {
  const float tw = static_cast<float>(m_texture->width()), th = static_cast<float>(m_texture->height());
  const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
  // The far edges are clamped from x0 and y0 up, so sizes do not go negative: on a 64-pixel width,
  // x = -8 with width 24 keeps 0 to 16, and x = 100 gives width 0 at 64.
  const float x1 = std::clamp(rect.x + rect.width, x0, tw), y1 = std::clamp(rect.y + rect.height, y0, th);
  m_rect = Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Sprite::uvRect() const {
  const float tw = static_cast<float>(m_texture->width()), th = static_cast<float>(m_texture->height());
  return Rect{m_rect.x / tw, m_rect.y / th, m_rect.width / tw, m_rect.height / th};
}

}  // namespace eng
