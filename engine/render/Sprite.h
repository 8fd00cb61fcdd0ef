#pragma once
// Sprite is a rectangle cut out of a texture, with a pivot, a nine-slice border and a pixels-per-unit
// scale. The canvas's images and the scene's sprite renderers draw sprites; the texture caches make them
// (a whole picture, or a cut from an atlas). Sprites are shared (std::shared_ptr) and keep their texture
// alive. Rectangles and borders are in pixels measured from the picture's bottom-left corner, so a
// sprite's uv rectangle is its pixel rectangle divided by the texture size.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

/// A rectangle in pixels or units, origin bottom-left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Sprite {
 public:
  /// A sprite over the whole texture, pivot at the centre, 100 pixels per unit.
  explicit Sprite(std::shared_ptr<Texture> texture);
  /// `rect` in pixels from the bottom-left; `pivot` 0..1 in the rectangle; `border` = (left, bottom,
  /// right, top) in pixels for nine-slicing. The rectangle is clipped to the texture.
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit = 100.0f,
         Vec4 border = Vec4(0.0f));

  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  const Rect& rect() const { return m_rect; }
  Vec2 pivot() const { return m_pivot; }
  float pixelsPerUnit() const { return m_pixelsPerUnit; }
  /// (left, bottom, right, top) in pixels.
  Vec4 border() const { return m_border; }
  bool hasBorder() const { return m_border != Vec4(0.0f); }
  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  /// The rectangle in texture coordinates (0..1, origin bottom-left).
  Rect uvRect() const;
  /// Size in world units (rect size ÷ pixels per unit).
  Vec2 size() const { return Vec2(m_rect.width, m_rect.height) / m_pixelsPerUnit; }

 private:
  std::shared_ptr<Texture> m_texture;
  Rect m_rect;
  Vec2 m_pivot{0.5f, 0.5f};
  float m_pixelsPerUnit = 100.0f;
  Vec4 m_border{0.0f};
  std::string m_name;
};

}  // namespace eng
