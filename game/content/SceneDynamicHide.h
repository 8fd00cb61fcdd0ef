#pragma once
// SceneDynamicHide pauses a decoration's motion while no camera sees it: its animation and its particle
// emission run only while one of its renderers is visible. The scene loader adds it to the renderer
// objects of "adorneffect" decorations.
#include "engine/core/Behaviour.h"

namespace eng {
class SimpleAnimation;
class ParticleBurst;
}  // namespace eng

namespace mossgrove {

class SceneDynamicHide : public eng::Copyable<SceneDynamicHide, eng::Behaviour> {
 public:
  void Awake() override;
  void OnBecameVisible() override { Show(true); }
  void OnBecameInvisible() override { Show(false); }

 private:
  void Show(bool visible);
  eng::ObjectRef<eng::SimpleAnimation> m_animation;
  eng::ObjectRef<eng::ParticleBurst> m_ps;
};

}  // namespace mossgrove
