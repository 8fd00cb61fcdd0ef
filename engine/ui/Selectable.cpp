/*
 * Derives a control's state from its flags on demand and pushes it to the target graphic. Pointer
 * hooks set m_pointerDown and m_pointerInside, then call ApplyState, which acts when the state
 * differs from the one last shown or when told to be instant. Update repeats that check and
 * advances the colour fade that ApplyState set up.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace eng::ui {

// Pointer flags, fade and shown state start afresh, so a copy of a held button is not born
// pressed. The target still refers to the source's graphic until AfterClone.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      m_interactable(other.m_interactable),
      m_transition(other.m_transition),
      m_colors(other.m_colors),
      m_spriteState(other.m_spriteState),
      m_targetGraphic(other.m_targetGraphic) {}

void Selectable::AfterClone(const CloneMap& map) {
  if (Graphic* g = m_targetGraphic.get()) m_targetGraphic = map.MapTo(g);
}

void Selectable::SetInteractable(bool on) {
  if (m_interactable == on) return;
  m_interactable = on;
  // Fades advance only in Update, so a control that is not active and enabled changes its look at
  // once.
  ApplyState(!isActiveAndEnabled());
}

bool Selectable::IsInteractable() const {
  return m_interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::SetTransition(Transition t) {
  if (m_transition == t) return;
  // Leave no trace of the old transition on the graphic.
  if (Graphic* g = targetGraphic()) {
    g->SetTint(Color{1, 1, 1, 1});
    if (auto* img = dynamic_cast<Image*>(g)) img->SetOverrideSprite(nullptr);
  }
  m_transition = t;
  ApplyState(true);
}

// Passing null falls back to the element's own Graphic, which ApplyState looks up when the
// reference is empty.
void Selectable::SetTargetGraphic(Graphic* g) {
  m_targetGraphic = g;
  ApplyState(true);
}

// The order sets the priority: Disabled beats Pressed, which beats Highlighted. A press dragged
// off the control still counts as Pressed until release.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_pointerDown) return SelectionState::Pressed;
  if (m_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
  // A control made in code may get its image after itself: it takes its own graphic once there is one.
  if (!m_targetGraphic && gameObject()) m_targetGraphic = gameObject()->GetComponent<Graphic>();
  Graphic* g = targetGraphic();
  const SelectionState st = currentSelectionState();
  // Returns before recording the state, so a first graphic that arrives later still gets it drawn.
  if (!g) return;
  // Lets Update call this repeatedly without restarting a running fade.
  if (m_shownOnce && st == m_shownState && !instant) return;
  m_shownState = st;
  m_shownOnce = true;
  if (m_transition == Transition::ColorTint) {
    Color c = m_colors.normalColor;
    if (st == SelectionState::Highlighted) c = m_colors.highlightedColor;
    if (st == SelectionState::Pressed) c = m_colors.pressedColor;
    if (st == SelectionState::Disabled) c = m_colors.disabledColor;
    // Alpha is multiplied too: a multiplier of 0.5 turns an alpha of 0.5 into 0.25.
    c = Color{c.r * m_colors.colorMultiplier, c.g * m_colors.colorMultiplier, c.b * m_colors.colorMultiplier,
              c.a * m_colors.colorMultiplier};
    if (instant || m_colors.fadeDuration <= 0) {
      g->SetTint(c);
      m_fadeTo = c;
      m_fadeLength = 0;
    } else {
      // Starts from the tint now showing, so a state change in mid-fade carries on without a jump.
      m_fadeFrom = g->tint();
      m_fadeTo = c;
      m_fadeTime = 0;
      m_fadeLength = m_colors.fadeDuration;
    }
  } else if (m_transition == Transition::SpriteSwap) {
    if (auto* img = dynamic_cast<Image*>(g)) {
      // Stays null for Normal and for states without a sprite, which makes the image show its own
      // sprite again.
      std::shared_ptr<Sprite> s;
      if (st == SelectionState::Highlighted) s = m_spriteState.highlightedSprite;
      if (st == SelectionState::Pressed) s = m_spriteState.pressedSprite;
      if (st == SelectionState::Disabled) s = m_spriteState.disabledSprite;
      img->SetOverrideSprite(std::move(s));
    }
  }
}

void Selectable::Awake() {
  if (!m_targetGraphic && gameObject()) m_targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyState(true);
}

// Dropping the flags keeps an interrupted press from showing after re-enabling, and clearing
// m_shownOnce forces the next ApplyState to draw even an unchanged state.
void Selectable::OnDisable() {
  m_pointerDown = false;
  m_pointerInside = false;
  if (Graphic* g = targetGraphic()) {
    g->SetTint(Color{1, 1, 1, 1});
    if (auto* img = dynamic_cast<Image*>(g); img && m_transition == Transition::SpriteSwap)
      img->SetOverrideSprite(nullptr);
  }
  m_shownOnce = false;
  m_fadeLength = 0;
}

void Selectable::Update() {
  // A group above may have changed; the look follows without anyone telling it.
  ApplyState(false);
  if (m_fadeLength > 0) {
    // Unscaled time keeps the fade going when game time is slowed or paused. After 0.025 s of a
    // 0.1 s fade, t is 0.25.
    m_fadeTime += Time::unscaledDeltaTime();
    const float t = m_fadeTime >= m_fadeLength ? 1.0f : m_fadeTime / m_fadeLength;
    if (Graphic* g = targetGraphic()) g->SetTint(math::Lerp(m_fadeFrom, m_fadeTo, t));
    if (t >= 1.0f) m_fadeLength = 0;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  m_pointerDown = true;
  ApplyState(false);
}

// Clears the flag without asking IsInteractable, so a control disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(const PointerEventData&) {
  m_pointerDown = false;
  ApplyState(false);
}

// Recorded even while input is refused, so the highlight appears once the control is interactable
// again under the pointer.
void Selectable::OnPointerEnter(const PointerEventData&) {
  m_pointerInside = true;
  ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
  m_pointerInside = false;
  ApplyState(false);
}

}  // namespace eng::ui
