/*
 * Loads a hidden pattern object and lends out copies of it, reusing finished ones before making
 * more. A copy moves from m_Active to m_Waiting when stopped and back when played again; both
 * lists hold references that may have gone null.
 */
#include "game/battle/CEffectEntity.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleBurst.h"
#include "game/content/LoadHelper.h"

namespace mossgrove {

std::string CEffectEntity::PathFor(const std::string& effectName) {
  // "FX_Stars" gives "resources/prefab/effect/FX_Stars.x"; the 3 is the length of "{0}", which
  // PATH must contain or replace throws.
  std::string path = PATH;
  path.replace(path.find("{0}"), 3, effectName);
  return path;
}

CEffectEntity::CEffectEntity(const std::string& effectName) : BaseObject(PathFor(effectName)) {}

CEffectEntity::~CEffectEntity() = default;

void CEffectEntity::LoadObject() {
  LoadHelper::LoadObject(m_path, m_path, eLoadPriority::Normal, GuardedCompletion(), false, true);
}

void CEffectEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  if (!asset || !asset->prefab) {
    eng::LogError("Not found " + interim);
  } else {
    eng::GameObject* go = eng::Instantiate(*asset->prefab);
    // The loaded object is only the pattern of the copies: never seen itself.
    go->SetActive(false);
    SetGameObject(go);
  }
  // Runs after a failed load too. The asset is moved away here, so it must be instantiated before.
  BaseObject::LoadObjectCompleted(interim, std::move(asset));
  if (gameObject()) gameObject()->SetActive(false);
}

eng::GameObject* CEffectEntity::PlayEffect(eng::Vec3 position) {
  eng::GameObject* pattern = gameObject();
  if (!pattern) return nullptr;
  eng::GameObject* effect = nullptr;
  // Takes the oldest waiting copy and drops references whose object has been destroyed, until a
  // live one turns up.
  while (!m_Waiting.empty() && !effect) {
    effect = m_Waiting.front().get();
    m_Waiting.erase(m_Waiting.begin());
  }
  if (!effect) {
    effect = eng::Instantiate(*pattern, eng::Vec3(0.0f), eng::math::Identity());
    effect->SetName(pattern->name());
  }
  // Placed before it is activated, so a reused copy does not appear at its last position.
  effect->transform()->SetPosition(position);
  effect->SetActive(true);
  for (eng::ParticleBurst* burst : effect->GetComponentsInChildren<eng::ParticleBurst>()) burst->Play();
  m_Active.emplace_back(effect);
  return effect;
}

// Call once per PlayEffect: the copy joins m_Waiting whether or not it was found in m_Active.
void CEffectEntity::StopEffect(eng::GameObject* effect) {
  if (!effect) return;
  effect->SetActive(false);
  auto it =
      std::find_if(m_Active.begin(), m_Active.end(), [effect](const auto& r) { return r.get() == effect; });
  if (it != m_Active.end()) m_Active.erase(it);
  m_Waiting.emplace_back(effect);
}

void CEffectEntity::DestroyObject(eObjectDestroyType type) {
  for (auto& copy : m_Active)
    if (copy) eng::Destroy(copy.get());
  for (auto& copy : m_Waiting)
    if (copy) eng::Destroy(copy.get());
  m_Active.clear();
  m_Waiting.clear();
  BaseObject::DestroyObject(type);
}

}  // namespace mossgrove
