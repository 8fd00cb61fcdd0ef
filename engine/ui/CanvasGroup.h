#pragma once
// CanvasGroup is an alpha group: it fades, disables or lets clicks through a whole subtree of the canvas
// at once (a screen fading in, a panel that must not take taps while it slides). Alphas multiply down the
// tree unless a group ignores its parents. A component of the subtree's root object.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class CanvasGroup : public Copyable<CanvasGroup, Component> {
 public:
  CanvasGroup() = default;

  float alpha() const { return m_alpha; }
  void SetAlpha(float a);
  /// When false, no button, slider or toggle below takes input (they show their disabled look).
  bool interactable() const { return m_interactable; }
  void SetInteractable(bool on) { m_interactable = on; }
  /// When false, ray casts pass through every graphic below, to whatever lies behind.
  bool blocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
  /// Stops the walk up: groups above this one do not apply to its subtree.
  bool ignoreParentGroups() const { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

  /// Product of the alphas of every group over `go` (its own included), honouring ignoreParentGroups.
  static float AlphaFor(const GameObject* go);
  /// Whether every group over `go` lets it take input / be hit.
  static bool InteractableFor(const GameObject* go);
  static bool BlocksRaycastsFor(const GameObject* go);

 private:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;
};

}  // namespace eng::ui
