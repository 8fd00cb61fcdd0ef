/*
 * Keeps one pooled entity per effect name and pairs each shown copy with a timer that hands it
 * back to that entity.
 */
#include "game/battle/CEffectController.h"

#include "engine/rx/Rx.h"
#include "game/battle/CEffectEntity.h"

namespace mossgrove {

// Defined here, where CEffectEntity is complete, because the map's unique_ptrs must be able to
// delete it.
CEffectController::CEffectController() = default;

CEffectController::~CEffectController() {
  Dispose();
}

void CEffectController::LoadObjects() {
  LoadObject("FX_Stars");
}

void CEffectController::LoadObject(const std::string& effectName) {
  if (m_Effects.count(effectName)) return;
  auto entity = std::make_unique<CEffectEntity>(effectName);
  CEffectEntity* raw = entity.get();
  m_Effects.emplace(effectName, std::move(entity));
  raw->LoadObject();
}

void CEffectController::PlayEffect(const std::string& effectName, eng::Vec3 position, float duration) {
  CEffectEntity* entity = GetEffect(effectName);
  if (!entity) return;
  eng::GameObject* copy = entity->PlayEffect(position);
  if (!copy) return;
  eng::ObjectRef<eng::GameObject> ref(copy);
  // The timer keeps the name and a reference instead of raw pointers: a copy destroyed meanwhile
  // reads as null, which StopEffect ignores.
  eng::rx::Timer(duration).Subscribe(
      [this, effectName, ref](eng::Unit) {
        if (CEffectEntity* e = GetEffect(effectName)) e->StopEffect(ref.get());
      },
      m_Disposable);
}

CEffectEntity* CEffectController::GetEffect(const std::string& effectName) const {
  auto it = m_Effects.find(effectName);
  return it == m_Effects.end() ? nullptr : it->second.get();
}

void CEffectController::Dispose() {
  // Timers end first, so none can hand a copy back to an entity being destroyed.
  m_Disposable.Clear();
  for (auto& [name, entity] : m_Effects) entity->DestroyObject(eObjectDestroyType::Normal);
  m_Effects.clear();
}

}  // namespace mossgrove
