/*
 * Clamps a group's alpha and answers what the groups over an object allow, by walking from that
 * object to the root and stopping after a group that ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng::ui {

void CanvasGroup::SetAlpha(float a) {
  m_alpha = std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::AlphaFor(const GameObject* go) {
  float a = 1.0f;
  for (const GameObject* g = go; g; g = g->parentObject()) {
    if (auto* cg = g->GetComponent<CanvasGroup>()) {
      // Applied before the break, so an ignoring group still counts itself: 0.5 under a parent of
      // 0.2 gives 0.5.
      a *= cg->m_alpha;
      if (cg->m_ignoreParentGroups) break;
    }
  }
  return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parentObject()) {
    if (auto* cg = g->GetComponent<CanvasGroup>()) {
      if (!cg->m_interactable) return false;
      if (cg->m_ignoreParentGroups) break;
    }
  }
  return true;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parentObject()) {
    if (auto* cg = g->GetComponent<CanvasGroup>()) {
      if (!cg->m_blocksRaycasts) return false;
      if (cg->m_ignoreParentGroups) break;
    }
  }
  return true;
}

}  // namespace eng::ui
