#pragma once
// TextUI wraps a "(Text)" element: its text component and the shown string. Owned by its panel.
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/ElementBaseUI.h"

namespace mossgrove {

class TextUI : public ElementBaseUI {
 public:
  TextUI() { m_elementType = EElementType::Text; }

  eng::ui::Text* Text() {
    if (!m_text && m_Obj) m_text = m_Obj->GetComponent<eng::ui::Text>();
    return m_text.get();
  }
  /// The shown string; empty without a text component.
  std::string Content() {
    eng::ui::Text* t = Text();
    return t ? t->text() : std::string();
  }
  void SetContent(std::string s) {
    if (eng::ui::Text* t = Text()) t->SetText(std::move(s));
  }

 private:
  eng::ObjectRef<eng::ui::Text> m_text;
};

}  // namespace mossgrove
