/*
 * Builds a battle from controllers it borrows from the registry, drives its state machine and
 * takes everything down again. The constructor fetches the controllers and installs the board's
 * hooks, LoadObjects fills the scene, and Begin makes the states and enters the first one. From
 * then on control moves through ChangeState, which the states can call through the controller
 * pointer they are given. Dispose runs the other way: states first, then controllers, model and
 * hooks. The controller pointers are borrowed, while the states, the input handler and a fallback
 * apple are owned here.
 */
#include "game/battle/CBattleController.h"

#include "engine/core/Log.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CBattleStates.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CEffectController.h"
#include "game/battle/CGameController.h"
#include "game/battle/CTunnelExplosionController.h"
#include "game/board/CBoardGate.h"
#include "game/board/CGameLayers.h"
#include "game/board/CInputController.h"
#include "game/board/CInputHandler.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/camera/CCameraController.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/services/CSoundManager.h"

namespace mossgrove {

// Get creates a controller that is not registered yet, so these are registered before the battle
// itself, which joins the registry only once its constructor has returned.
CBattleController::CBattleController()
    : m_BattleModel(CModelContainer::Get<CBattleModel>()),
      m_EffectController(CControllerContainer::Get<CEffectController>()),
      m_InputController(CControllerContainer::Get<CInputController>()),
      m_MapController(CControllerContainer::Get<CMapController>()),
      m_CameraController(CControllerContainer::Get<CCameraController>()),
      m_GameController(CControllerContainer::Get<CGameController>()),
      m_TunnelExplosionController(CControllerContainer::Get<CTunnelExplosionController>()),
      m_InputHandler(std::make_unique<CInputHandler>()),
      m_OnEnterState(std::make_unique<eng::Subject<eBattleState>>()) {
  // The battle's templates name the game's layers; they must be known before the first one is read.
  CGameLayers::Install();
  // The ball joins the board's controllers in the registry from the start of the battle.
  CControllerContainer::Get<CCharacterController>();
  InstallBoardGate();
}

// Destroying through the registry calls Dispose and then deletes, so Dispose usually runs a second
// time here; m_Disposed makes that call return at once.
CBattleController::~CBattleController() {
  Dispose();
}

void CBattleController::InstallBoardGate() {
  // Only the battle's own answers; the tutorial's gate and the HUD's delete button are installed by them.
  CBoardGate::Hooks& hooks = CBoardGate::hooks();
  // This hook captures the controller, so it must be cleared before the controller is gone.
  // HasStates matters during Dispose: m_CurBattleState may still be Puzzle there, but the emptied
  // map already makes the answer false.
  hooks.IsPuzzle = [this] { return HasStates() && m_CurBattleState == eBattleState::Puzzle; };
  hooks.IsPlaying = [] { return CBattleModel::CurrentGameStatus() == eGameStatus::Playing; };
  hooks.SetPiceMoving = [](bool moving) { CBattleModel::SetPiceMoving(moving); };
  hooks.PlaySound = [](std::string_view id) { CSoundManager::Instance()->PlaySound(std::string(id)); };
  // The ball is looked up on each call instead of being captured, so a hook that runs after the
  // ball's controller has left the registry finds null and does nothing.
  auto ball = [] {
    auto* balls = CControllerContainer::Peek<CCharacterController>();
    return balls ? balls->character.get() : nullptr;
  };
  hooks.LockBallInWarp = [ball] {
    CCharacterEntity* b = ball();
    return b && b->EnterWarp();
  };
  hooks.WarpBallTo = [ball](CNodeEntity* exitNode) {
    if (CCharacterEntity* b = ball()) b->LeaveWarp(exitNode);
  };
  // An entrance without an exit: the held run ends as a failed run does, in the battle's explosion.
  hooks.WarpExplosion = [ball] {
    CCharacterEntity* b = ball();
    if (b && b->CurState() == eCharacterState::Move) b->Lose();
  };
}

void CBattleController::LoadObjects() {
  if (m_MapController) m_MapController->LoadObjects();
  if (m_CameraController) m_CameraController->LoadObjects();
  LoadBallAndApple();
  if (m_InputController) m_InputController->LoadObjects();
  if (m_EffectController) m_EffectController->LoadObjects();
  if (m_GameController) m_GameController->LoadObjects();
  if (m_TunnelExplosionController) m_TunnelExplosionController->LoadObjects();
}

// Must run after the map controller has loaded. An apple sets Current() in its constructor, so one
// made by the board is seen here and no second one is built.
void CBattleController::LoadBallAndApple() {
  // The board loads the ball and its apple with its pieces; where it has not, the battle does, so that
  // a course is always played with both.
  if (auto* balls = CControllerContainer::Peek<CCharacterController>()) balls->LoadObjects();
  if (!CApplelEntity::Current()) {
    m_Apple = std::make_unique<CApplelEntity>();
    m_Apple->LoadObject();
  }
}

// Expects LoadObjects to have run. The camera is placed first because RegisterState enters the
// Begin state before it returns.
void CBattleController::Begin() {
  // The camera looks at the centre of the nodes.
  if (m_CameraController)
    if (auto* nodes = CControllerContainer::Peek<CNodeController>())
      m_CameraController->Init(nodes->CenterOfNodes);
  RegisterState();
}

// Must not be called from a state's own method, because the old state objects are deleted here.
// All twelve are made before Enter runs, so Begin can move on to another state straight away.
void CBattleController::RegisterState() {
  for (auto& [state, object] : m_BattleStates) object->Dispose();
  m_BattleStates.clear();
  m_CurBattleState = eBattleState::Begin;
  auto add = [this](eBattleState s, std::unique_ptr<CBaseBattleState> o) {
    m_BattleStates[s] = std::move(o);
  };
  add(eBattleState::Begin, std::make_unique<CBattleBeginState>(this));
  add(eBattleState::Puzzle, std::make_unique<CBattlePuzzleState>(this));
  add(eBattleState::Glow, std::make_unique<CBattleGlowState>(this));
  add(eBattleState::ShowBall, std::make_unique<CBattleShowBallState>(this));
  add(eBattleState::BallMove, std::make_unique<CBattleBallMoveState>(this));
  add(eBattleState::Explosion, std::make_unique<CBattleBallExplosionState>(this));
  add(eBattleState::Pause, std::make_unique<CBattlePauseState>(this));
  add(eBattleState::Clear, std::make_unique<CBattleClearState>(this));
  add(eBattleState::Lose, std::make_unique<CBattleLoseState>(this));
  add(eBattleState::Cooldown, std::make_unique<CBattleCooldownBallState>(this));
  add(eBattleState::Replay, std::make_unique<CBattleReplayState>(this));
  add(eBattleState::Retry, std::make_unique<CBattleRetryState>(this));
  m_OnEnterState->OnNext(m_CurBattleState);
  m_BattleStates[m_CurBattleState]->Enter();
}

// Uses find because operator[] would insert an empty entry for a missing state, and HasStates
// would then answer true.
CBaseBattleState* CBattleController::GetState(eBattleState state) const {
  auto it = m_BattleStates.find(state);
  return it == m_BattleStates.end() ? nullptr : it->second.get();
}

void CBattleController::ChangeState(eBattleState state) {
  CBaseBattleState* next = GetState(state);
  if (!next) {
    eng::LogWarning(
        eng::Str("Battle: ChangeState(", BattleStateName(state), ") before the battle has begun"));
    return;
  }
  eng::LogInfo(eng::Str("Battle: ", BattleStateName(m_CurBattleState), " -> ", BattleStateName(state)));
  if (CBaseBattleState* cur = GetState(m_CurBattleState)) cur->Exit();
  // The current state is set before Enter so that a nested change exits the right one. With Lose
  // -> Retry, if Retry's Enter changes to Puzzle, the nested call exits Retry, enters Puzzle and
  // returns here with Puzzle as the current state.
  m_CurBattleState = state;
  m_OnEnterState->OnNext(state);
  next->Enter();
}

// Changes of state made inside Retry's Enter are complete before the fragments are cleared.
// Without states ChangeState only logs, but the clearing still happens.
void CBattleController::Retry() {
  ChangeState(eBattleState::Retry);
  if (m_TunnelExplosionController) m_TunnelExplosionController->Clear();
}

void CBattleController::Dispose() {
  if (m_Disposed) return;
  // Set before the teardown, so a Dispose that comes back here from a controller being destroyed
  // does nothing.
  m_Disposed = true;
  for (auto& [state, object] : m_BattleStates) object->Dispose();
  m_BattleStates.clear();
  auto destroy = [](auto* controller) {
    if (controller) CControllerContainer::Destroy(controller);
  };
  // Peek is used instead of the member pointers because an earlier Dispose may already have
  // removed a controller; Peek then gives null, where the member would point to a deleted object.
  destroy(CControllerContainer::Peek<CMapController>());
  destroy(CControllerContainer::Peek<CCameraController>());
  // The ball and its apple go with the board.
  destroy(CControllerContainer::Peek<CCharacterController>());
  // Only the fallback apple made by LoadBallAndApple is destroyed here; an apple of the board's
  // belongs to its own owner.
  if (m_Apple) {
    m_Apple->DestroyObject(eObjectDestroyType::Normal);
    m_Apple.reset();
  }
  destroy(CControllerContainer::Peek<CInputController>());
  destroy(CControllerContainer::Peek<CEffectController>());
  destroy(CControllerContainer::Peek<CGameController>());
  destroy(CControllerContainer::Peek<CTunnelExplosionController>());
  if (m_InputHandler) m_InputHandler->Dispose();
  m_InputHandler.reset();
  if (auto* model = CModelContainer::Peek<CBattleModel>()) CModelContainer::Destroy(model);
  // The hooks stay in place until the controllers are gone, so those can still call them while
  // they are taken down. Hooks installed by others are left alone.
  CBoardGate::Hooks& hooks = CBoardGate::hooks();
  hooks.IsPuzzle = nullptr;
  hooks.IsPlaying = nullptr;
  hooks.SetPiceMoving = nullptr;
  hooks.PlaySound = nullptr;
  hooks.LockBallInWarp = nullptr;
  hooks.WarpBallTo = nullptr;
  hooks.WarpExplosion = nullptr;
  m_MapController = nullptr;
  m_CameraController = nullptr;
  m_InputController = nullptr;
  m_EffectController = nullptr;
  m_GameController = nullptr;
  m_TunnelExplosionController = nullptr;
  m_BattleModel = nullptr;
  // The subject is cleared but kept, so OnEnterState() can still be called until the controller is
  // deleted.
  m_OnEnterState->Clear();
}

}  // namespace mossgrove
