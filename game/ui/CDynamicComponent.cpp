/*
 * Turns template copies into child panels: each copy is named, wrapped, parented and given its
 * layer before it is bound, and the list owns the panel until Destroy.
 */
#include "game/ui/CDynamicComponent.h"

#include "game/content/CDynamicElementManager.h"
#include "game/ui/PanelUI.h"

namespace mossgrove {

CDynamicComponent::CDynamicComponent() {
  m_elementType = EElementType::DynamicComponent;
}

CDynamicComponent::~CDynamicComponent() = default;

PanelUI* CDynamicComponent::AddItem(const std::string& itemName, bool bShow) {
  eng::GameObject* copy = CDynamicElementManager::Instance()->GetPrefabInstance(itemName);
  copy->SetName(itemName);
  auto item = std::make_unique<PanelUI>();
  item->SetElementObj(copy);
  item->SetElementName(itemName);
  if (eng::ui::RectTransform* parent = rectTransform()) copy->transform()->SetParent(parent, false);
  item->SetLayer(m_Obj ? m_Obj->layer() : 0, false);
  item->Init();
  item->PreloadUI();
  item->SetActive(bShow);
  m_list.push_back(std::move(item));
  // The list holds unique pointers, so this address survives the vector's growth and is valid
  // until Destroy.
  return m_list.back().get();
}

void CDynamicComponent::Destroy() {
  for (auto& item : m_list) item->Destroy();
  m_list.clear();
  ElementBaseUI::Destroy();
}

}  // namespace mossgrove
