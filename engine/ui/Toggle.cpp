/*
 * Clicks and both setters go through Set, which stores the state, refreshes the graphic and only
 * then notifies, so subscribers already see the new value.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Lifetime.h"

namespace eng::ui {

// Subscribers are not copied: m_onValueChanged starts out fresh in the copy.
Toggle::Toggle(const Toggle& other)
    : Copyable<Toggle, Selectable>(other), m_isOn(other.m_isOn), m_graphic(other.m_graphic) {}

void Toggle::AfterClone(const CloneMap& map) {
  Selectable::AfterClone(map);
  // The copy constructor took over the source's graphic.
  if (Graphic* g = m_graphic.get()) m_graphic = map.MapTo(g);
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
  m_graphic = g;
  ShowGraphic();
}

void Toggle::Set(bool on, bool notify) {
  const bool changed = on != m_isOn;
  m_isOn = on;
  ShowGraphic();
  if (changed && notify) m_onValueChanged.OnNext(m_isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = m_graphic.get()) g->SetFadeAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!m_isOn);
}

}  // namespace eng::ui
