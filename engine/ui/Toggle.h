#pragma once
// Toggle is an on/off switch: a click flips it and its check-mark graphic shows while it is on (the sound
// switch of the settings screen). A behaviour on a canvas element; the check mark is an element of its own
// tree.
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Toggle : public Copyable<Toggle, Selectable>, public IPointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);

  bool isOn() const { return m_isOn; }
  /// Sets the state and tells the subscribers when it changed.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  /// The graphic shown while on (faded out while off).
  Graphic* graphic() const { return m_graphic.get(); }
  void SetGraphic(Graphic* g);

  Observable<bool> OnValueChangedAsObservable() const { return m_onValueChanged.AsObservable(); }
  const Subject<bool>& onValueChanged() const { return m_onValueChanged; }

  void OnPointerClick(const PointerEventData& e) override;
  void AfterClone(const CloneMap& map) override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool m_isOn = true;
  ObjectRef<Graphic> m_graphic;
  Subject<bool> m_onValueChanged;
};

}  // namespace eng::ui
