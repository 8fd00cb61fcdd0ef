/*
 * Hands the ball from a warp entrance to its paired exit, or ends the run when there is none.
 * Loading finds the label and the "Trigger" child and subscribes to its colliders; contacts pass
 * one common filter before reaching OnBallEnter, which entrance and exit implement differently.
 * The trigger's active flag is the armed state: a contact switches it off and Retry switches it
 * on.
 */
#include "game/board/CWarpPieceEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/rx/Rx.h"
#include "game/board/CBoardGate.h"
#include "game/board/CNodeController.h"
#include "game/board/CNodeEntity.h"
#include "game/data/LayerName.h"

namespace mossgrove {

// Callbacks in both groups capture `this`, so they are dropped before the base parts are torn
// down.
CWarpPieceEntity::~CWarpPieceEntity() {
  m_WarpTimer.Dispose();
  m_TriggerWatch.Dispose();
}

void CWarpPieceEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CTunnelEntity::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  if (!go) return;
  eng::TextMesh* label = go->GetComponentInChildren<eng::TextMesh>(true);
  m_Label = label;
  if (label) label->gameObject()->SetActive(true);
  // Writes the number the piece already holds, since SetID may have run before there was a label.
  SetID(IDWarp);

  eng::GameObject* trigger = nullptr;
  // The first match in the walk wins; later objects of the same name are ignored.
  go->ForEachInTree([&trigger](eng::GameObject& g) {
    if (!trigger && g.name() == "Trigger") trigger = &g;
  });
  TriggerObject = trigger;
  // Emptied first so that loading again does not leave two subscriptions.
  m_TriggerWatch.Clear();
  if (!trigger) {
    eng::LogWarning(eng::Str(go->name(), ": the warp piece has no \"Trigger\"; the ball passes it unseen"));
    return;
  }
  const int ballLayer = eng::Layers::NameToLayer(LayerName::Ball);
  for (eng::Collider* c : trigger->GetComponents<eng::Collider>())
    c->OnTriggerEnterAsObservable().Subscribe(
        [this, ballLayer](eng::Collider* other) {
          // The ball itself, not another trigger on its layer (the apple's).
          if (!other || other->isTrigger() || !other->gameObject()) return;
          if (other->gameObject()->layer() != ballLayer) return;
          // If the trigger has several colliders, the first contact switches it off and this check
          // drops the rest.
          eng::GameObject* t = TriggerObject.get();
          if (!t || !t->activeSelf()) return;
          OnBallEnter();
        },
        m_TriggerWatch);
}

// Cancels a pending warp, which would otherwise move or explode the ball after the reset.
void CWarpPieceEntity::Retry() {
  CTunnelEntity::Retry();
  m_WarpTimer.Clear();
  if (eng::GameObject* t = TriggerObject.get()) t->SetActive(true);
}

void CWarpPieceEntity::DestroyObject(eObjectDestroyType type) {
  m_WarpTimer.Clear();
  m_TriggerWatch.Clear();
  CTunnelEntity::DestroyObject(type);
}

// The number is kept even without a label.
void CWarpPieceEntity::SetID(int id) {
  IDWarp = id;
  if (eng::TextMesh* label = m_Label.get()) label->SetText(std::to_string(id));
}

eng::TextMesh* CWarpPieceEntity::Label() const {
  return m_Label.get();
}

void CWarpInPieceEntity::OnBallEnter() {
  if (eng::GameObject* t = TriggerObject.get()) t->SetActive(false);
  // A ball that is not on a run (put back for a retry, or past the apple) is left alone.
  if (!CBoardGate::LockBallInWarp()) return;
  m_WarpTimer.Clear();
  eng::rx::Timer(kWarpSeconds)
      .Subscribe(
          [this](eng::Unit) {
            // The exit is read when the timer fires, not when the ball enters, so the pairing at
            // that moment counts. A missing exit, node controller or node entity leads to the
            // explosion.
            CWarpOutPieceEntity* exit = OutPiece;
            CNodeController* nodes = NodeController();
            CNodeEntity* exitNode = exit && nodes ? nodes->GetEntity(exit->Model.CurrentNode()) : nullptr;
            if (exitNode)
              CBoardGate::WarpBallTo(exitNode);
            else
              CBoardGate::WarpExplosion();
          },
          m_WarpTimer);
}

// An exit only disarms itself; moving the ball is the entrance's work.
void CWarpOutPieceEntity::OnBallEnter() {
  if (eng::GameObject* t = TriggerObject.get()) t->SetActive(false);
}

}  // namespace mossgrove
