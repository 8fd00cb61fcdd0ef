/*
 * Awake looks up the animation and the particle burst once, and the visibility hooks switch both
 * through Show; an object may lack either one.
 */
#include "game/content/SceneDynamicHide.h"

#include "engine/anim/SimpleAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleBurst.h"

namespace mossgrove {

void SceneDynamicHide::Awake() {
  m_animation = gameObject()->GetComponent<eng::SimpleAnimation>();
  m_ps = gameObject()->GetComponent<eng::ParticleBurst>();
}

void SceneDynamicHide::Show(bool visible) {
  if (m_animation) m_animation->SetEnabled(visible);
  if (m_ps) m_ps->SetEmissionEnabled(visible);
}

}  // namespace mossgrove
