/*
 * Places the ball at the course's start, works out its route and reports how the run ended. Move
 * asks the node controller for the route, stores it as nodes, ids and transforms, and switches to
 * the Move state, which follows the transforms step by step. The run ends through Clear or Lose,
 * which change the ball's state, the sounds and the battle. Retry brings the ball back to the
 * start. Timers started by Clear belong to the ball, not to a state, so they outlast state
 * changes.
 */
#include "game/battle/CCharacterEntity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rx/Rx.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterStateController.h"
#include "game/battle/CCharacterStates.h"
#include "game/battle/CEffectController.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CNodeEntity.h"
#include "game/camera/CCameraController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/LayerName.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"

namespace mossgrove {
namespace {

CBattleController* Battle() {
  return CControllerContainer::Peek<CBattleController>();
}

}  // namespace

std::string CCharacterEntity::PathFor(int selectedIndexCharacter) {
  std::string path = PATH;
  // Index 1 gives "resources/prefab/characters/Character2.x". PATH must contain "{0}", because
  // replace throws when find has no match.
  path.replace(path.find("{0}"), 3, "Character" + std::to_string(selectedIndexCharacter + 1));
  return path;
}

CCharacterEntity::CCharacterEntity(int selectedIndexCharacter)
    : CGameObject(PathFor(selectedIndexCharacter)),
      m_SelectedIndex(selectedIndexCharacter),
      m_StateController(std::make_unique<CCharacterStateController>(this)) {}

CCharacterEntity::~CCharacterEntity() {
  // Disposed by hand while all members still exist: m_RouteTargets and m_Disposable are declared
  // after m_StateController and so are destroyed before it.
  m_StateController->Dispose();
  m_Disposable.Dispose();
}

eCharacterState CCharacterEntity::CurState() const {
  return m_StateController->CurState();
}

eng::Transform* CCharacterEntity::Body() const {
  eng::Transform* t = transform();
  return t ? t->GetChild(0) : nullptr;
}

void CCharacterEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CGameObject::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  if (!go) return;
  // Parented before ResetPos, which writes position and rotation in the parent's frame.
  if (eng::GameObject* root = CMapController::Root.get())
    go->transform()->SetParent(root->transform(), false);
  if (const auto& course = CStageCourseModel::courseData) {
    auto* nodes = CControllerContainer::Peek<CNodeController>();
    startNode = nodes ? nodes->GetNode(course->StartNodeID) : nullptr;
    startMoveDir = course->StartMoveDir;
  }
  ResetPos();
  go->SetName("Character");
}

void CCharacterEntity::DestroyObject(eObjectDestroyType type) {
  CGameObject::DestroyObject(type);
  // From here on the controller has no states, so a late ChangeState does nothing.
  m_StateController->Dispose();
  m_Disposable.Dispose();
}

void CCharacterEntity::ResetPos() {
  Lock = false;
  eng::Transform* t = transform();
  if (!t) return;
  t->SetLocalScale(eng::Vec3(1.0f));
  eng::Vec3 start = t->localPosition();
  if (startNode) {
    // The node's live transform comes first, then the position in its data, and last the ball's
    // own position.
    eng::Transform* node = startNode->transform();
    start = node ? node->localPosition() : (startNode->Model.Data ? startNode->Model.Data->vPosition : start);
  }
  // With the node at (0.2, 0, 0) and direction (1, 0, 0) the ball waits at (0.175, 0, 0).
  t->SetLocalPosition(start - startMoveDir * kStartBack);
  // The start direction is a direction of the board (like the node positions), so the ball faces it in
  // the board's own frame.
  if (glm::length(startMoveDir) > 1e-6f)
    t->SetLocalRotation(eng::math::LookRotation(glm::normalize(startMoveDir)));
  if (eng::Transform* body = Body()) body->SetLocalRotation(eng::math::Identity());
}

void CCharacterEntity::Move() {
  eng::Transform* t = transform();
  if (!t) {
    eng::LogWarning("Character: Move before the ball has loaded");
    return;
  }
  if (CurState() == eCharacterState::Move) return;  // one run at a time
  if (startNode && startNode->gameObject()) {
    // A wall of the start node's piece between the ball and the node's centre: that piece does not open
    // towards the ball.
    const uint32_t mask = eng::Layers::GetMask({LayerName::Default});
    // Both ends are world positions, and only colliders on the Default layer count as walls.
    if (eng::PhysicsWorld::Linecast(t->position(), startNode->Position(), mask)) {
      Lose();
      return;
    }
  }
  auto* nodes = CControllerContainer::Peek<CNodeController>();
  // An empty route needs no check here: the Move state's first step finds no target and calls
  // Lose.
  PathMove = nodes && startNode ? nodes->GetPath(startNode, startMoveDir) : std::vector<CNodeEntity*>{};
  PathMoveIds.clear();
  std::vector<eng::ObjectRef<eng::Transform>> route;
  for (CNodeEntity* node : PathMove) {
    PathMoveIds.push_back(node->id());
    route.emplace_back(node->transform());
  }
  eng::LogInfo(eng::Str("Character: Character", m_SelectedIndex + 1, " runs along ", route.size(), " nodes"));
  RunAlong(std::move(route));
}

void CCharacterEntity::RunAlong(std::vector<eng::ObjectRef<eng::Transform>> route) {
  // Set before the change of state, because the Move state copies the route on Enter.
  m_RouteTargets = std::move(route);
  m_StateController->ChangeState(eCharacterState::Move);
}

void CCharacterEntity::Clear() {
  CSoundManager* sound = CSoundManager::Instance();
  sound->StopAllMusic();
  sound->StopAllSound();
  sound->PlaySound(Sound_Name::SE_12);
  if (auto* effects = CControllerContainer::Peek<CEffectController>()) {
    eng::Vec3 at(0.0f);
    if (eng::GameObject* ar = CMapController::ARGameRoot.get()) at = ar->transform()->position();
    // Only x and z of the centre are added: a root at (1, 0, 2) and a centre of (0.3, 0.5, 0.4)
    // put the stars at (1.3, 0, 2.4).
    if (auto* nodes = CControllerContainer::Peek<CNodeController>())
      at += eng::Vec3(nodes->CenterOfNodes.x, 0.0f, nodes->CenterOfNodes.z);
    effects->PlayEffect("FX_Stars", at, kStarsSeconds);
  }
  // Due well after the battle's change to Clear at 2 s; both timers stay pending through it unless
  // Retry or destruction drops them.
  eng::rx::Timer(kClearMusicDelay)
      .Subscribe([](eng::Unit) { CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_02); }, m_Disposable);
  eng::rx::Timer(kClearDelay)
      .Subscribe(
          [](eng::Unit) {
            if (CBattleController* battle = Battle()) battle->ChangeState(eBattleState::Clear);
          },
          m_Disposable);
  m_StateController->ChangeState(eCharacterState::Idle);
  if (auto* camera = CControllerContainer::Peek<CCameraController>()) camera->DoEnd();
  // If the battle is in Puzzle, the status change below makes it leave that state, which resets
  // this to None; the battle's Clear state sets it again.
  CBattleModel::SetGameStatus(eGameStatus::Clear);
  // While the battle is in Puzzle this moves it on to Glow at once.
  CBattleModel::SetStatus(ePuzzleStatus::Clear);
  if (eng::Transform* body = Body()) body->SetLocalRotation(eng::math::Identity());
}

void CCharacterEntity::Lose() {
  // A run fails once: a second report (the lose zone after the route's end) changes nothing.
  if (m_StateController->CurState() == eCharacterState::Die) return;
  CSoundManager* sound = CSoundManager::Instance();
  sound->StopAllMusic();
  sound->StopAllSound();
  sound->PlaySound(Sound_Name::SE_13);
  // Die is entered before the battle is told, so a further report arriving during that change
  // already stops at the check above.
  m_StateController->ChangeState(eCharacterState::Die);
  if (CBattleController* battle = Battle()) battle->ChangeState(eBattleState::Explosion);
  CBattleModel::SetGameStatus(eGameStatus::Lose);
}

void CCharacterEntity::Retry() {
  // Must go first: a clear timer left from the last run would push the new try into the battle's
  // Clear state.
  m_Disposable.Clear();
  ResetPos();
  if (CApplelEntity* apple = CApplelEntity::Current()) apple->Reset();
  m_StateController->ChangeState(eCharacterState::Idle);
}

bool CCharacterEntity::EnterWarp() {
  if (CurState() != eCharacterState::Move) return false;
  // While this is set, the Move state's step timer returns without advancing or starting another
  // step, so the run stands still until LeaveWarp.
  Lock = true;
  return true;
}

void CCharacterEntity::LeaveWarp(CNodeEntity* exitNode) {
  if (CurState() != eCharacterState::Move) return;
  // Cleared before WarpTo, whose next step is again held up by a set Lock.
  Lock = false;
  auto* move = static_cast<CCharacterMoveState*>(m_StateController->GetState(eCharacterState::Move));
  // The exit must be the route's next node: at index 2 it has to be path[3], and the ball then
  // heads for path[4] if there is one. A null or different exit ends the run with Lose.
  if (move) move->WarpTo(exitNode ? exitNode->transform() : nullptr);
}

void CCharacterEntity::Active(bool b) {
  SetActive(b);
}

void CCharacterEntity::Grow() {
  // Stays until ResetPos sets the scale back to 1.
  if (eng::Transform* t = transform()) t->SetLocalScale(eng::Vec3(kGrowScale));
}

}  // namespace mossgrove
