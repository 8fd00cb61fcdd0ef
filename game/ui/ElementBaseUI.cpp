/*
 * Keeps an element's object, name and cached rectangle in step.
 */
#include "game/ui/ElementBaseUI.h"

#include "engine/core/Lifetime.h"

namespace mossgrove {

void ElementBaseUI::SetElementName(std::string name) {
  m_name = std::move(name);
  if (m_Obj) m_Obj->SetName(m_name);
}

eng::ui::RectTransform* ElementBaseUI::rectTransform() {
  // A failed cast is not remembered, so the lookup repeats on the next call. SetElementObj resets
  // the cache for the same reason: the object may differ.
  if (!m_rect && m_Obj) m_rect = dynamic_cast<eng::ui::RectTransform*>(m_Obj->transform());
  return m_rect.get();
}

void ElementBaseUI::SetParentObj(eng::ui::RectTransform* parent) {
  m_parentObj = parent;
  if (auto* rt = rectTransform(); rt && parent) rt->SetParent(parent, false);
}

void ElementBaseUI::Destroy() {
  if (m_Obj) eng::Destroy(m_Obj.get());
  m_Obj.reset();
  m_rect.reset();
  m_parentObj.reset();
  m_parentPanel = nullptr;
}

}  // namespace mossgrove
