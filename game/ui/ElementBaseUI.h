#pragma once
// ElementBaseUI is the base of every bound element of a panel (ButtonUI, TextUI, ...) and of PanelUI
// itself: the wrapped scene object, the element's full name (marker included), the panel it belongs to,
// and the object's canvas rectangle, looked up on first use and kept. The panel owns its elements; an
// element never owns its scene object, which belongs to the panel's tree.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mossgrove {

class PanelUI;

enum class EElementType {
  Button = 0,
  Input = 1,
  Sprite = 2,
  Text = 3,
  Slider = 4,
  DynamicComponent = 5,
  Toggle = 6
};

class ElementBaseUI {
 public:
  ElementBaseUI() = default;
  virtual ~ElementBaseUI() = default;
  ElementBaseUI(const ElementBaseUI&) = delete;
  ElementBaseUI& operator=(const ElementBaseUI&) = delete;

  EElementType ElementType() const { return m_elementType; }
  eng::GameObject* ElementObj() const { return m_Obj.get(); }
  void SetElementObj(eng::GameObject* obj) {
    m_Obj = obj;
    m_rect.reset();
  }
  const std::string& ElementName() const { return m_name; }
  /// Also renames the wrapped object when there is one.
  void SetElementName(std::string name);
  PanelUI* ParentPanel() const { return m_parentPanel; }
  void SetParentPanel(PanelUI* panel) { m_parentPanel = panel; }
  /// The wrapped object's canvas rectangle (null without one).
  eng::ui::RectTransform* rectTransform();
  eng::ui::RectTransform* ParentObj() const { return m_parentObj.get(); }
  /// Re-parents the element's rectangle under `parent`, keeping its local placement.
  void SetParentObj(eng::ui::RectTransform* parent);
  /// Whether the wrapped object itself is switched on.
  bool Active() const { return m_Obj && m_Obj->activeSelf(); }

  virtual void Init() {}
  virtual void SetActive(bool b) {
    if (m_Obj) m_Obj->SetActive(b);
  }
  /// Destroys the wrapped object and forgets the rectangle, the parent rectangle and the panel.
  virtual void Destroy();

 protected:
  EElementType m_elementType = EElementType::Button;
  eng::ObjectRef<eng::GameObject> m_Obj;
  std::string m_name;
  PanelUI* m_parentPanel = nullptr;
  eng::ObjectRef<eng::ui::RectTransform> m_rect;
  eng::ObjectRef<eng::ui::RectTransform> m_parentObj;
};

}  // namespace mossgrove
