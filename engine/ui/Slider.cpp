/*
 * Holds a value between two limits and shows it through the anchors of a fill and a handle
 * rectangle. A press or drag is turned into a local point, then a fraction of the track, then a
 * value; Set clamps it, moves the visuals and publishes a change. The rectangles do the layout
 * themselves once SetAnchors is called.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/ui/PointerEventData.h"

namespace eng::ui {

// The source's m_onValueChanged subscribers are not carried over. Both rectangles still refer to
// the source's until AfterClone remaps them; otherwise the copy would move the source's visuals.
Slider::Slider(const Slider& other)
    : Copyable<Slider, Selectable>(other),
      m_min(other.m_min),
      m_max(other.m_max),
      m_value(other.m_value),
      m_wholeNumbers(other.m_wholeNumbers),
      m_direction(other.m_direction),
      m_fillRect(other.m_fillRect),
      m_handleRect(other.m_handleRect) {}

void Slider::AfterClone(const CloneMap& map) {
  Selectable::AfterClone(map);
  if (auto* r = m_fillRect.get()) m_fillRect = map.MapTo(r);
  if (auto* r = m_handleRect.get()) m_handleRect = map.MapTo(r);
}

float Slider::Clamp(float v) const {
  // NaN and either infinity become m_min. The limits may be given in descending order, so they are
  // sorted first because std::clamp needs low before high.
  if (!std::isfinite(v)) v = m_min;
  v = std::clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
  if (m_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetMinValue(float v) {
  m_min = v;
  Set(m_value, true);
  UpdateVisuals();
}

// The value is clamped again and a change is published: 8 becomes 5 when the maximum drops to 5.
// An unchanged value can still move the visuals: 5 goes from 0.5 to 0.25 when the maximum rises
// from 10 to 20.
void Slider::SetMaxValue(float v) {
  m_max = v;
  Set(m_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  m_wholeNumbers = on;
  Set(m_value, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
  m_direction = d;
  UpdateVisuals();
}

// Equal limits would divide by zero, so they give 0. Descending limits work: from 10 to 0, a value
// of 7.5 gives 0.25.
float Slider::normalizedValue() const {
  if (m_max == m_min) return 0;
  return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(m_min + (m_max - m_min) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  const float nv = Clamp(v);
  const bool changed = nv != m_value;
  m_value = nv;
  UpdateVisuals();
  // Published last, so a subscriber reading the slider sees the new value and visuals; setting the
  // same value again publishes nothing.
  if (changed && notify) m_onValueChanged.OnNext(m_value);
}

void Slider::SetFillRect(RectTransform* r) {
  m_fillRect = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  m_handleRect = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = m_fillRect.get()) {
    Vec2 mn(0.0f), mx(1.0f);
    if (reversed()) {
      // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; across the axis it fills
      // the parent's extent.
      mn[a] = 1.0f - n;
    } else {
      mx[a] = n;
    }
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = m_handleRect.get()) {
    Vec2 mn(0.0f), mx(1.0f);
    // Equal anchors along the axis keep the handle's own length while its reference point slides.
    mn[a] = mx[a] = reversed() ? 1.0f - n : n;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
  // The area the value runs over: the handle's parent, else the fill's parent, else the slider itself.
  RectTransform* area = nullptr;
  if (auto* h = m_handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area)
    if (auto* f = m_fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
  if (!area) area = dynamic_cast<RectTransform*>(transform());
  if (!area) return;
  Vec2 local;
  if (!area->ScreenPointToLocal(e.position, local)) return;
  const Rect r = area->rect();
  const int a = axis();
  const float start = a == 0 ? r.x : r.y;
  const float len = a == 0 ? r.width : r.height;
  if (len <= 0) return;
  // On a track from -100 with length 200, a local 50 gives 0.75; with a grip offset of 10 it gives
  // 0.7.
  float n = (local[a] - m_pressOffset[a] - start) / len;
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  // Reset first, so the grip of an earlier press does not shift this one.
  m_pressOffset = Vec2(0.0f);
  // Pressed on the handle: keep the grip point; elsewhere the value jumps to the finger.
  if (RectTransform* h = m_handleRect.get(); h && h->ContainsScreenPoint(e.position)) {
    if (auto* area = dynamic_cast<RectTransform*>(h->parent())) {
      Vec2 pl, hl;
      if (area->ScreenPointToLocal(e.position, pl)) {
        hl = Vec2(h->localPosition());
        // Pressing at 55 on a handle placed at 50 stores 5, which UpdateFromPointer subtracts
        // during the drag. The value itself stays unchanged by the press.
        m_pressOffset = pl - hl;
      }
    }
    return;
  }
  UpdateFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  // Checked on each drag event, so a slider disabled in mid-drag stops following the pointer.
  if (!IsInteractable()) return;
  UpdateFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;
}

}  // namespace eng::ui
