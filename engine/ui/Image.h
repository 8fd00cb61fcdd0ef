#pragma once
// Image draws a sprite (or a plain colour without one) over its rectangle: stretched (Simple), nine-sliced
// so rounded corners keep their size on any rectangle (Sliced: the sprite's border stays unscaled and the
// middle stretches), or partly filled (Filled: horizontally, vertically or around the centre, for bars
// and count-down rings). A button's sprite-swap transition shows its override sprite in place of the
// sprite. A component on a canvas element; shares its sprite with every other user of it.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class Image : public Copyable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial: Bottom, Right, Top, Left.
  enum FillOrigin {
    Left = 0,
    Right = 1,
    Bottom = 0,
    Top = 1,
    RadialBottom = 0,
    RadialRight = 1,
    RadialTop = 2,
    RadialLeft = 3
  };

  Image() = default;

  const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { m_sprite = std::move(s); }
  /// A sprite shown instead of `sprite` while set (the pressed look of a sprite-swap button).
  const std::shared_ptr<Sprite>& overrideSprite() const { return m_overrideSprite; }
  void SetOverrideSprite(std::shared_ptr<Sprite> s) { m_overrideSprite = std::move(s); }
  const std::shared_ptr<Sprite>& activeSprite() const {
    return m_overrideSprite ? m_overrideSprite : m_sprite;
  }

  Type type() const { return m_type; }
  void SetType(Type t) { m_type = t; }
  FillMethod fillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod m) { m_fillMethod = m; }
  int fillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int o) { m_fillOrigin = o; }
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float a);
  bool fillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool c) { m_fillClockwise = c; }
  /// Sliced: whether the middle of the nine slices is drawn.
  bool fillCenter() const { return m_fillCenter; }
  void SetFillCenter(bool c) { m_fillCenter = c; }
  /// Simple: keeps the sprite's proportions inside the rectangle (placed by the pivot).
  bool preserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool p) { m_preserveAspect = p; }
  /// Sliced: divides the border size (2 draws the corners at half size).
  float pixelsPerUnitMultiplier() const { return m_ppuMultiplier; }
  void SetPixelsPerUnitMultiplier(float m) { m_ppuMultiplier = m > 0.01f ? m : 0.01f; }

  /// Sizes the rectangle to the sprite's own size in canvas units.
  void SetNativeSize();

  void Populate(UiMeshBuilder& out) const override;
  const Texture* mainTexture() const override;

 private:
  void PopulateSimple(UiMeshBuilder& out, const Rect& r) const;
  void PopulateSliced(UiMeshBuilder& out, const Rect& r) const;
  void PopulateFilled(UiMeshBuilder& out, const Rect& r) const;
  void PopulateRadial(UiMeshBuilder& out, const Rect& r, const Rect& uv) const;

  std::shared_ptr<Sprite> m_sprite;
  std::shared_ptr<Sprite> m_overrideSprite;
  Type m_type = Type::Simple;
  FillMethod m_fillMethod = FillMethod::Radial360;
  int m_fillOrigin = 0;
  float m_fillAmount = 1.0f;
  bool m_fillClockwise = true;
  bool m_fillCenter = true;
  bool m_preserveAspect = false;
  float m_ppuMultiplier = 1.0f;
};

}  // namespace eng::ui
