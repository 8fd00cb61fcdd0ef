/*
 * Looks up an element's button and text on first use, caches them, and ties click callbacks to a
 * group that Destroy clears.
 */
#include "game/ui/ButtonUI.h"

namespace mossgrove {

eng::ui::Button* ButtonUI::Button() {
  if (!m_button && m_Obj) m_button = m_Obj->GetComponent<eng::ui::Button>();
  return m_button.get();
}

eng::ui::Text* ButtonUI::Text() {
  if (!m_text && m_Obj) m_text = m_Obj->GetComponentInChildren<eng::ui::Text>(true);
  return m_text.get();
}

void ButtonUI::SetClickDelegate(ClickDelegate d) {
  eng::ui::Button* b = Button();
  // An empty delegate is refused here, as calling an empty std::function throws.
  if (!b || !d) return;
  b->OnClickAsObservable().Subscribe([d = std::move(d)](eng::Unit) { d(); }, m_delegates);
}

void ButtonUI::Destroy() {
  m_delegates.Clear();
  ElementBaseUI::Destroy();
  m_button.reset();
  m_text.reset();
}

}  // namespace mossgrove
