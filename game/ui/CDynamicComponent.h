#pragma once
// CDynamicComponent wraps a "(DynamicComponent)" element: a container that builds repeated items (the
// tray's blocks, the home list's courses) from the UI element templates by name. Each item is a PanelUI of
// its own that binds its own marked elements and loads its own configuration. Owned by its panel; the
// items go with it.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/ElementBaseUI.h"

namespace mossgrove {

class CDynamicComponent : public ElementBaseUI {
 public:
  static constexpr const char* ComponentPath = "";

  CDynamicComponent();
  ~CDynamicComponent() override;

  /// A new item from the template `itemName`, under this element, on this element's render layer,
  /// bound and shown or hidden; appended to m_list. The caller positions it.
  PanelUI* AddItem(const std::string& itemName, bool bShow);
  void Destroy() override;

  std::vector<std::unique_ptr<PanelUI>> m_list;
};

}  // namespace mossgrove
