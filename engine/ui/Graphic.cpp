/*
 * Combines a graphic's colours, finds its canvas and decides whether a masked graphic takes a hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

// Tint and fade are left at their defaults, so a copy of a pressed button's graphic starts
// untinted and fully shown. The material is shared, not duplicated.
Graphic::Graphic(const Graphic& other)
    : Behaviour(other),
      m_color(other.m_color),
      m_raycastTarget(other.m_raycastTarget),
      m_material(other.m_material),
      m_maskRole(other.m_maskRole) {}

Color Graphic::effectiveColor() const {
  return Color{m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b,
               m_color.a * m_tint.a * m_fadeAlpha};
}

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
  return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::IsRaycastLocationValid(Vec2 screenPoint) const {
  if (m_maskRole != MaskRole::Masked) return true;
  Canvas* c = canvas();
  return !c || !c->IsInsideMaskHole(screenPoint);
}

}  // namespace eng::ui
