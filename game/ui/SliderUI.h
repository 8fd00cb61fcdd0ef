#pragma once
// SliderUI wraps a "(Slider)" element: its slider and value-changed delegates (ended with the element).
// Owned by its panel.
#include <functional>

#include "engine/rx/Disposable.h"
#include "engine/ui/Slider.h"
#include "game/ui/ElementBaseUI.h"

namespace mossgrove {

class SliderUI : public ElementBaseUI {
 public:
  using OnValueChangedDelegate = std::function<void(float)>;

  SliderUI() { m_elementType = EElementType::Slider; }
  ~SliderUI() override { m_delegates.Dispose(); }

  eng::ui::Slider* slider() {
    if (!m_slider && m_Obj) m_slider = m_Obj->GetComponent<eng::ui::Slider>();
    return m_slider.get();
  }
  /// Calls `d` with the slider's current value whenever it changes.
  void SetOnValueChanged(OnValueChangedDelegate d) {
    eng::ui::Slider* s = slider();
    if (!s || !d) return;
    s->OnValueChangedAsObservable().Subscribe([s, d = std::move(d)](float) { d(s->value()); }, m_delegates);
  }
  void Destroy() override {
    m_delegates.Clear();
    ElementBaseUI::Destroy();
    m_slider.reset();
  }

 private:
  eng::ObjectRef<eng::ui::Slider> m_slider;
  eng::DisposableGroup m_delegates;
};

}  // namespace mossgrove
