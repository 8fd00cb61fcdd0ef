/*
 * Owns the battle's ball and passes the battle's requests on to it, each skipped while no ball
 * exists. Starting a run lays a trigger box under the board first, and a ball entering it is told
 * that it has lost.
 */
#include "game/battle/CCharacterController.h"

#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/CCharacterEntity.h"
#include "game/board/CMapController.h"
#include "game/data/CPlayerData.h"
#include "game/data/LayerName.h"

namespace mossgrove {

CCharacterController::CCharacterController() = default;

CCharacterController::~CCharacterController() {
  Dispose();
}

void CCharacterController::LoadObjects() {
  if (character) return;
  int index = 0;
  if (Data* data = CPlayerData::Instance()->data.get()) index = data->selectedIndexCharacter;
  // Valid indices are 0 to 2; a stored 3, for example, is logged and replaced by 0.
  if (index < 0 || index > 2) {
    eng::LogWarning(eng::Str("Character: no character ", index, "; the first one runs"));
    index = 0;
  }
  character = std::make_unique<CCharacterEntity>(index);
  character->LoadObject();
}

void CCharacterController::BeginMoveCharacter() {
  // The zone has to be in place before the ball starts to move.
  CreateTrigger();
  if (character) character->Move();
}

void CCharacterController::CreateTrigger() {
  eng::GameObject* root = CMapController::Root.get();
  eng::GameObject* zone = eng::GameObject::Create("LoseZone", root ? root->transform() : nullptr);
  auto* box = zone->AddComponent<eng::BoxCollider>(kLoseZoneSize);
  box->SetTrigger(true);
  zone->transform()->SetLocalPosition(kLoseZonePosition);
  box->OnTriggerEnterAsObservable().Subscribe(
      [this](eng::Collider* other) {
        if (!other || !other->gameObject() || !character) return;
        // Other colliders are ignored by layer; repeated entries do no harm, since Lose returns
        // once the ball is in Die.
        if (other->gameObject()->layer() == eng::Layers::NameToLayer(LayerName::Ball)) character->Lose();
      },
      m_Disposable);
  m_LoseZone = zone;
}

void CCharacterController::ShowBall() {
  if (character) character->Active(true);
}

void CCharacterController::Retry() {
  if (character) character->Retry();
}

void CCharacterController::Dispose() {
  // The destructor calls this again after an explicit Dispose, when the ball is already gone.
  if (character) {
    character->DestroyObject(eObjectDestroyType::Normal);
    character.reset();
  }
  m_Disposable.Clear();
  m_Disposable.Dispose();
}

}  // namespace mossgrove
