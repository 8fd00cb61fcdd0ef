#include "game/battle/CApplelEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/board/CMapController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/LayerName.h"
#include "game/data/StageConfig.h"
#include "game/util/Utility.h"

namespace mossgrove {

// The board's controllers own the apple; the reset only forgets one that outlived them.
const GameStatic CApplelEntity::s_GameState{"CApplelEntity::s_Current", [] { s_Current = nullptr; },
                                            [] { return s_Current == nullptr; }};

CApplelEntity::CApplelEntity() : CGameObject(PATH) {
  s_Current = this;
  // The apple's trigger stands on the goal node; on the walls' layer it would stop the line casts that
  // open the way into that node, so it joins the ball's layer, which no cast looks at.
  const int ball = eng::Layers::NameToLayer(LayerName::Ball);
  if (ball > 0) SetLayer(ball);
}

CApplelEntity::~CApplelEntity() {
  m_Disposable.Dispose();
  if (s_Current == this) s_Current = nullptr;
}

void CApplelEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CGameObject::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  if (!go) return;
  if (eng::GameObject* root = CMapController::Root.get())
    go->transform()->SetParent(root->transform(), false);
  go->SetName("Apple");
  const auto& course = CStageCourseModel::courseData;
  NodeID = course ? course->EndNode : 0;
  if (auto node = CSV::CSVNodesOfStage::Get(NodeID)) go->transform()->SetLocalPosition(node->vPosition);
  const uint32_t stage = course ? course->StageID : 0;
  if (stage < StageConfig::Colors.size() && stage > 0) {
    const eng::Color color = Utility::HexToColor(StageConfig::Colors[stage]);
    if (eng::Transform* first = go->transform()->GetChild(0)) {
      for (int i = 0; i < first->childCount(); ++i) {
        for (eng::Renderer* r : first->GetChild(i)->gameObject()->GetComponents<eng::Renderer>())
          r->material()->SetColor("_Color", color);
      }
    }
  }
  if (auto* trigger = go->GetComponentInChildren<eng::SphereCollider>(true)) {
    trigger->OnTriggerEnterAsObservable().Subscribe(
        [this](eng::Collider* other) {
          if (other && other->gameObject() &&
              other->gameObject()->layer() == eng::Layers::NameToLayer(LayerName::Ball))
            Touched();
        },
        m_Disposable);
  }
}

void CApplelEntity::Touched() {
  auto* balls = CControllerContainer::Peek<CCharacterController>();
  CCharacterEntity* ball = balls ? balls->character.get() : nullptr;
  // Only a running ball takes the apple; one put back on its start for a retry never does.
  if (!ball || ball->CurState() != eCharacterState::Move) return;
  ball->Clear();
  SetActive(false);
}

void CApplelEntity::Reset() {
  SetActive(true);
}

void CApplelEntity::DestroyObject(eObjectDestroyType type) {
  m_Disposable.Dispose();
  CGameObject::DestroyObject(type);
  if (s_Current == this) s_Current = nullptr;
}

}  // namespace mossgrove
