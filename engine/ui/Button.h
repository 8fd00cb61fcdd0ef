#pragma once
// Button is a pressable control with a click stream: a press and release on the button (without the
// finger having dragged something else meanwhile) sends one value to every subscriber, as long as the
// button is interactable. Screens subscribe to OnClickAsObservable() and keep the subscription in their
// disposable group. A behaviour on a canvas element, usually beside the Image it tints.
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Button : public Copyable<Button, Selectable>, public IPointerClickHandler {
 public:
  Button() = default;
  /// A copy has the same look and settings and no subscribers.
  Button(const Button& other) : Copyable<Button, Selectable>(other) {}

  /// The click stream. Subscribers added during a click get the next one.
  Observable<Unit> OnClickAsObservable() const { return m_onClick.AsObservable(); }
  const Subject<Unit>& onClick() const { return m_onClick; }

  /// Clicks the button as a player would (what a test harness's "press" does): only when it is
  /// interactable. Returns whether the click went out.
  bool Press();

  void OnPointerClick(const PointerEventData& e) override;

 private:
  Subject<Unit> m_onClick;
};

}  // namespace eng::ui
