/*
 * Picks the strongest active directional light from a process-wide list of references. Both
 * constructors add to the list; the destructor leaves it alone, and MainDirectional drops the dead
 * references before it walks what remains.
 */
#include "engine/render/Light.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
std::vector<ObjectRef<Light>>& Registry() {
  static std::vector<ObjectRef<Light>> list;
  return list;
}
}  // namespace

Light::Light() {
  Registry().emplace_back(this);
}
Light::Light(const Light& o)
    : Copyable(o),
      m_type(o.m_type),
      m_color(o.m_color),
      m_intensity(o.m_intensity),
      m_enabled(o.m_enabled),
      m_cullingMask(o.m_cullingMask) {
  Registry().emplace_back(this);
}
Light::~Light() = default;

bool Light::isActiveAndEnabled() const {
  return m_enabled && gameObject() && gameObject()->IsLive();
}

Light* Light::MainDirectional() {
  auto& list = Registry();
  std::erase_if(list, [](const ObjectRef<Light>& r) { return !r; });
  Light* best = nullptr;
  float bestPower = -1;
  for (auto& ref : list) {
    Light* l = ref.get();
    if (!l->isActiveAndEnabled() || l->type() != LightType::Directional) continue;
    const Color c = l->color();
    const float power = (c.r + c.g + c.b) * l->intensity();
    // Starting from -1 lets a light of zero power still win when it is the only one; on a tie the
    // earlier entry stays. The default light scores (1 + 0.96 + 0.88) * 1 = 2.84.
    if (power > bestPower) {
      best = l;
      bestPower = power;
    }
  }
  return best;
}

}  // namespace eng
