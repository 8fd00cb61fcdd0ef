#pragma once
// ButtonUI wraps a "(Button)" element: its button, the first text below it (inactive ones included), and
// click delegates. A delegate's subscription lives as long as the element (Destroy ends it). Owned by its
// panel.
#include <functional>

#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ElementBaseUI.h"

namespace mossgrove {

class ButtonUI : public ElementBaseUI {
 public:
  using ClickDelegate = std::function<void()>;

  ButtonUI() { m_elementType = EElementType::Button; }
  ~ButtonUI() override { m_delegates.Dispose(); }

  eng::ui::Button* Button();
  eng::ui::Text* Text();
  /// Calls `d` on every click; nothing happens when the object has no button.
  void SetClickDelegate(ClickDelegate d);
  void Destroy() override;

 private:
  eng::ObjectRef<eng::ui::Button> m_button;
  eng::ObjectRef<eng::ui::Text> m_text;
  eng::DisposableGroup m_delegates;
};

}  // namespace mossgrove
