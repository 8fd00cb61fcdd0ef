/*
 * Turns a loaded node template into one place on the board and manages its colour, pulse, pick
 * collider and links. The set-up happens in LoadObjectCompleted, once the scene object exists. A
 * collider state asked for earlier is remembered and applied there, while an earlier colour is
 * replaced by the stage's. The methods that touch the scene check for the object or its parts
 * first, so they can be called while the template is loading.
 */
#include "game/board/CNodeEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeActor.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Constants.h"
#include "game/data/LayerName.h"

namespace mossgrove {

CNodeEntity::CNodeEntity(std::shared_ptr<const CSV::CSVNodesOfStage> data)
    : CGameObject(PATH), Model(std::move(data)) {}

CNodeEntity::~CNodeEntity() {
  if (eng::GameObject* go = gameObject())
    if (auto* actor = go->GetComponent<CNodeActor>()) actor->Entity = nullptr;
}

void CNodeEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CGameObject::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  if (!go) return;
  eng::GameObject* root = CMapController::Root.get();
  // The parent is set first because the position, rotation and scale that follow are local to the
  // root.
  if (root) go->transform()->SetParent(root->transform(), false);
  go->transform()->SetLocalPosition(Model.Data ? Model.Data->vPosition : eng::Vec3(0.0f));
  go->transform()->SetLocalRotation(eng::math::Identity());
  go->transform()->SetLocalScale(eng::Vec3(Constants::SCALE));

  auto* collider = go->GetComponent<eng::SphereCollider>();
  if (!collider) {
    eng::LogWarning(eng::Str("Node_", id(), ": the node template has no sphere collider; one is added"));
    collider = go->AddComponent<eng::SphereCollider>();
  }
  collider->SetRadius(kColliderRadius);
  collider->SetEnabled(m_TriggerWanted);
  m_Collider = collider;

  go->AddComponent<CNodeActor>(this);
  const int nodeLayer = eng::Layers::NameToLayer(LayerName::Node);
  // An unknown layer name gives a negative index, and the object then keeps the layer of its
  // template.
  if (nodeLayer >= 0) go->SetLayer(nodeLayer);

  eng::Transform* first = go->transform()->GetChild(0);
  // If the template has no child or the child has no renderer, m_Mesh stays null and colours are
  // kept only in m_Color.
  m_Mesh = first ? first->gameObject()->GetComponent<eng::Renderer>() : nullptr;
  go->SetName(eng::Str("Node_", id()));

  // Until this point DefaultColor is white, whatever the stage.
  m_DefaultColor =
      CStageCourseModel::stageData ? CStageCourseModel::stageData->StageColor : eng::Color{1, 1, 1, 1};
  SetColor(m_DefaultColor);
}

void CNodeEntity::DestroyObject(eObjectDestroyType type) {
  if (eng::GameObject* go = gameObject()) {
    // The highlight pulse loops without end, so it must be stopped before its transform goes away.
    eng::tween::KillAll(go->transform());
    if (auto* actor = go->GetComponent<CNodeActor>()) actor->Entity = nullptr;
  }
  CGameObject::DestroyObject(type);
}

bool CNodeEntity::IsHasWayTo(const CNodeEntity* node, bool checkHasTunnel) const {
  if (!node) return false;
  if (checkHasTunnel && !node->Model.HasPiece()) return false;
  if (!Model.HasPiece()) return false;
  if (!gameObject() || !node->gameObject()) return false;
  // Only "Default" is tested, so the nodes' own colliders, which sit on the layer "Node", do not
  // block the line.
  const uint32_t mask = eng::Layers::GetMask({LayerName::Default});
  return !eng::PhysicsWorld::Linecast(Position(), node->Position(), mask).has_value();
}

void CNodeEntity::Highlight(bool b, CNodeModel* nodeBlock) {
  NodeBlock = nodeBlock;
  eng::GameObject* go = gameObject();
  // Without this, highlighting a node twice would run two endless pulses on the same transform.
  if (go) eng::tween::KillAll(go->transform());
  if (b) {
    if (!nodeBlock) {
      if (go)
        eng::tween::Scale(go->transform(), eng::Vec3(kPulseScale), 0.5f).SetLoops(-1, eng::LoopType::Yoyo);
      SetColor(eng::Color{0, 1, 0, 1});
    }
    EnableTrigger(true);
  } else {
    SetColor(m_DefaultColor);
    // The pulse may have been stopped part of the way, so the scale is set back explicitly.
    if (go) go->transform()->SetLocalScale(eng::Vec3(kScale));
    EnableTrigger(false);
  }
}

void CNodeEntity::AddConnect(CNodeEntity* node) {
  if (node) Connected.Set(node->id(), node);
}

void CNodeEntity::SetColor(eng::Color c) {
  m_Color = c;
  if (eng::Renderer* r = m_Mesh.get()) r->material()->SetColor("_Color", c);
}

void CNodeEntity::SetGrayColor() {
  SetColor(Constants::GrayColor);
}

void CNodeEntity::EnableTrigger(bool b) {
  m_TriggerWanted = b;
  if (eng::SphereCollider* c = m_Collider.get()) c->SetEnabled(b);
}

eng::Color CNodeEntity::CurrentColor() const {
  if (eng::Renderer* r = m_Mesh.get()) return r->material()->GetColor("_Color");
  return m_Color;
}

bool CNodeEntity::IsTriggerEnabled() const {
  eng::SphereCollider* c = m_Collider.get();
  return c ? c->enabled() : m_TriggerWanted;
}

}  // namespace mossgrove
