/*
 * Turns a tunnel record into a loaded block that waits at the hidden position under the map root
 * until a drag moves it.
 */
#include "game/board/CBaseBlockEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/CMapController.h"
#include "game/data/Constants.h"

namespace mossgrove {

// The base class is initialised first, so PathFor reads the record before Model takes it by move.
CBaseBlockEntity::CBaseBlockEntity(std::shared_ptr<const CSV::CSVTunnel> data)
    : CGameObject(PathFor(data ? data->sPrefab : std::string())),
      Model(std::move(data)),
      m_DefaultColor(Constants::WhiteColor) {
  SetBornPosition(kHiddenPosition);
}

CBaseBlockEntity::~CBaseBlockEntity() {
  m_Disposable.Dispose();
}

std::string CBaseBlockEntity::PathFor(const std::string& sPrefab) {
  return "resources/prefab/Tunnels/" + sPrefab + ".x";
}

void CBaseBlockEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CGameObject::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  if (!go) return;
  eng::GameObject* root = CMapController::Root.get();
  if (!root) return;  // the board went while the template was loading
  go->transform()->SetParent(root->transform(), false);
  // Set after parenting, because the hidden place is a world position and SetParent is told not to
  // keep the world pose.
  go->transform()->SetPosition(kHiddenPosition);
  go->transform()->SetLocalRotation(
      eng::math::Euler(Model.Data ? Model.Data->vStartRotation : eng::Vec3(0.0f)));
  go->SetName(eng::Str("Block_", Model.Data ? Model.Data->id : 0));
}

void CBaseBlockEntity::DestroyObject(eObjectDestroyType type) {
  m_Disposable.Clear();
  CGameObject::DestroyObject(type);
}

}  // namespace mossgrove
