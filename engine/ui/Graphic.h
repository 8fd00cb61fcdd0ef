#pragma once
// Graphic is the base of everything a canvas draws: images and texts. It holds the colour, whether ray
// casts may hit it, an optional material, the mask role (cutting a hole, or being the darkened layer that
// holes are cut out of) and the runtime tint that buttons fade in when pressed. Graphics are components of
// game objects with a RectTransform under a Canvas; the canvas asks each one for its triangles every frame
// it draws (Populate) and the event system asks where it may be hit (IsRaycastLocationValid).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiMeshBuilder.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

namespace eng::ui {

class RectTransform;
class Canvas;

/// How a graphic takes part in a mask. Holes and masked graphics of one canvas work together: the
/// masked graphics (the darkening overlay) draw everywhere except where an active hole graphic stands.
enum class MaskRole {
  None,    // drawn normally
  Hole,    // draws nothing itself; its shape (texels that are not transparent) is cut out of the mask
  Masked,  // drawn only outside the holes; ray casts through a hole pass it by
};

class Graphic : public Behaviour {
 public:
  ~Graphic() override = default;

  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float alpha() const { return m_color.a; }
  void SetAlpha(float a) { m_color.a = a; }

  bool raycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool on) { m_raycastTarget = on; }

  const std::shared_ptr<Material>& material() const { return m_material; }
  /// A material for a special look (the camera picture through a stylising shader); null draws plainly.
  void SetMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }

  MaskRole maskRole() const { return m_maskRole; }
  void SetMaskRole(MaskRole role) { m_maskRole = role; }

  /// Runtime multiplier set by a button's colour transition (not the graphic's own colour).
  Color tint() const { return m_tint; }
  void SetTint(Color c) { m_tint = c; }
  /// Runtime alpha set by a toggle to show or hide its check mark.
  float fadeAlpha() const { return m_fadeAlpha; }
  void SetFadeAlpha(float a) { m_fadeAlpha = a; }
  /// The colour the vertices get before the alpha groups: colour × tint × fade.
  Color effectiveColor() const;

  RectTransform* rectTransform() const;
  /// The nearest Canvas above (or on) this object, or null.
  Canvas* canvas() const;

  /// Appends this graphic's triangles. Called while the canvas builds its draw list.
  virtual void Populate(UiMeshBuilder& out) const = 0;
  /// The texture Populate samples (null for white).
  virtual const Texture* mainTexture() const { return nullptr; }
  /// Whether a hit inside the rectangle counts at this screen point (a masked layer lets hits through
  /// its holes).
  virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other);

 private:
  Color m_color{1, 1, 1, 1};
  bool m_raycastTarget = true;
  std::shared_ptr<Material> m_material;
  MaskRole m_maskRole = MaskRole::None;
  Color m_tint{1, 1, 1, 1};
  float m_fadeAlpha = 1.0f;
};

}  // namespace eng::ui
