#pragma once
// Selectable is the base of the controls a player presses: buttons, sliders and toggles. It knows whether
// the control takes input (its own interactable flag and every alpha group above) and shows its state
// (normal, highlighted under the mouse, pressed, disabled) on its target graphic, by a colour tint that
// fades over a tenth of a second of real time or by swapping the target image's sprite. A behaviour on a
// canvas element; the event system calls its pointer hooks.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class Image;  // NOLINT(bugprone-forward-declaration-namespace): engine/ui/Image.h, not the picture eng::Image

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds of real time
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool on);
  /// Takes input now: enabled on a live object, interactable, and allowed by every alpha group above.
  bool IsInteractable() const;

  Transition transition() const { return m_transition; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return m_colors; }
  void SetColors(const ColorBlock& c) { m_colors = c; }
  const SpriteState& spriteState() const { return m_spriteState; }
  void SetSpriteState(SpriteState s) { m_spriteState = std::move(s); }
  /// The graphic the transition acts on (by default the element's own image).
  Graphic* targetGraphic() const { return m_targetGraphic.get(); }
  void SetTargetGraphic(Graphic* g);

  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return m_pointerInside; }
  bool isPointerDown() const { return m_pointerDown; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void AfterClone(const CloneMap& map) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  /// Shows the current state at once (no fade).
  void ApplyState(bool instant);

 private:
  bool m_interactable = true;
  Transition m_transition = Transition::ColorTint;
  ColorBlock m_colors;
  SpriteState m_spriteState;
  ObjectRef<Graphic> m_targetGraphic;
  bool m_pointerInside = false;
  bool m_pointerDown = false;
  // Colour fade towards the state's colour.
  Color m_fadeFrom{1, 1, 1, 1};
  Color m_fadeTo{1, 1, 1, 1};
  float m_fadeTime = 0, m_fadeLength = 0;
  SelectionState m_shownState = SelectionState::Normal;
  bool m_shownOnce = false;
};

}  // namespace eng::ui
