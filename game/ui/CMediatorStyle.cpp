/*
 * Finds the rectangle a style animates, on demand, from the owner's panel.
 */
#include "game/ui/CMediatorStyle.h"

#include "game/ui/BaseMediator.h"
#include "game/ui/PanelUI.h"

namespace mossgrove {

eng::ui::RectTransform* CMediatorStyle::Rect() {
  if (!localRect && m_pOwner && m_pOwner->panel()) {
    eng::ui::RectTransform* root = m_pOwner->panel()->rectTransform();
    // The virtual setter also runs a derived style's preparation, such as moving to the hide
    // position.
    if (root) SetRectTranform(root);
  }
  return localRect.get();
}

}  // namespace mossgrove
