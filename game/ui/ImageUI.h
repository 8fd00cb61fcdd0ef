#pragma once
// ImageUI wraps an "(Image)" element: its image component (null when there is no wrapped object). Owned
// by its panel.
#include "engine/ui/Image.h"
#include "game/ui/ElementBaseUI.h"

namespace mossgrove {

class ImageUI : public ElementBaseUI {
 public:
  ImageUI() { m_elementType = EElementType::Sprite; }

  eng::ui::Image* image() {
    if (!m_image && m_Obj) m_image = m_Obj->GetComponent<eng::ui::Image>();
    return m_image.get();
  }

 private:
  eng::ObjectRef<eng::ui::Image> m_image;
};

}  // namespace mossgrove
