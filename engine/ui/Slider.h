#pragma once
// Slider is a value between a minimum and a maximum shown by a fill rectangle and/or a handle, and set by
// pressing or dragging along it (a volume bar, a loading bar that code fills). The fill rectangle is
// stretched from the start to the value by its anchors, the handle anchored at the value. A behaviour on a
// canvas element; its fill and handle are elements of its own tree.
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Slider : public Copyable<Slider, Selectable>,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;
  Slider(const Slider& other);

  float minValue() const { return m_min; }
  float maxValue() const { return m_max; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool on);
  Direction direction() const { return m_direction; }
  void SetDirection(Direction d);

  float value() const { return m_value; }
  /// Sets the value (clamped, rounded with wholeNumbers) and tells the subscribers when it changed.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  /// New values, as they change.
  Observable<float> OnValueChangedAsObservable() const { return m_onValueChanged.AsObservable(); }
  const Subject<float>& onValueChanged() const { return m_onValueChanged; }

  RectTransform* fillRect() const { return m_fillRect.get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return m_handleRect.get(); }
  void SetHandleRect(RectTransform* r);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void AfterClone(const CloneMap& map) override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateFromPointer(const PointerEventData& e);
  int axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
  }

  float m_min = 0, m_max = 1, m_value = 0;
  bool m_wholeNumbers = false;
  Direction m_direction = Direction::LeftToRight;
  ObjectRef<RectTransform> m_fillRect;
  ObjectRef<RectTransform> m_handleRect;
  Vec2 m_pressOffset{0.0f};  // where on the handle the press landed, so the handle does not jump
  Subject<float> m_onValueChanged;
};

}  // namespace eng::ui
