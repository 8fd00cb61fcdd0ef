/*
 * Finds the chevrons once the base class has loaded the object, and forgets them before the base
 * class destroys it.
 */
#include "game/board/CAccelerationPieceEntity.h"

#include "engine/core/GameObject.h"

namespace mossgrove {

void CAccelerationPieceEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CTunnelEntity::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  eng::GameObject* found = nullptr;
  if (go)
    go->ForEachInTree([&found](eng::GameObject& g) {
      // The first match in visiting order wins; later children of that name are ignored.
      if (!found && g.name() == "SpeedUp") found = &g;
    });
  m_AccelerationMesh = found;
}

void CAccelerationPieceEntity::DestroyObject(eObjectDestroyType type) {
  m_AccelerationMesh = nullptr;
  CTunnelEntity::DestroyObject(type);
}

}  // namespace mossgrove
