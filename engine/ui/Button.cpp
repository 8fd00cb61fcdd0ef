/*
 * Pointer clicks and direct presses share one interactable check before reaching subscribers.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

bool Button::Press() {
  if (!IsInteractable()) return false;
  m_onClick.OnNext(Unit{});
  return true;
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

}  // namespace eng::ui
