#pragma once
// ToggleUI wraps a "(Toggle)" element: its toggle component. Owned by its panel.
#include "engine/ui/Toggle.h"
#include "game/ui/ElementBaseUI.h"

namespace mossgrove {

class ToggleUI : public ElementBaseUI {
 public:
  ToggleUI() { m_elementType = EElementType::Toggle; }

  eng::ui::Toggle* Toogle() {
    if (!m_toggle && m_Obj) m_toggle = m_Obj->GetComponent<eng::ui::Toggle>();
    return m_toggle.get();
  }

 private:
  eng::ObjectRef<eng::ui::Toggle> m_toggle;
};

}  // namespace mossgrove
