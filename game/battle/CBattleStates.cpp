#include "game/battle/CBattleStates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CClearHandler.h"
#include "game/battle/CGameController.h"
#include "game/battle/CGameModel.h"
#include "game/battle/CTunnelExplosionController.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/camera/CCameraController.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CCooldownVM.h"
#include "game/screens/game/CGameSceneVM.h"
#include "game/screens/game/CLoseVM.h"
#include "game/ui/UIManager.h"

namespace mossgrove {
namespace {

template <class T>
T* Screen(const char* name) {
  UIManager* ui = UIManager::Instance();
  T* screen = ui ? ui->GetMediator<T>(name) : nullptr;
  if (!screen) eng::LogError(eng::Str("Battle: no screen ", name));
  return screen;
}

float CourseTime() {
  return CStageCourseModel::courseData ? CStageCourseModel::courseData->Time : 0.0f;
}

CCharacterEntity* Ball() {
  auto* balls = CControllerContainer::Peek<CCharacterController>();
  return balls ? balls->character.get() : nullptr;
}

}  // namespace

// Begin -----------------------------------------------------------------------------------------------

void CBattleBeginState::Enter() {
  CBattleModel::InitTimeLeft(CourseTime());
  if (CGameController* game = m_BattleController->GameController()) game->Init();
}

// Puzzle ----------------------------------------------------------------------------------------------

void CBattlePuzzleState::Enter() {
  CBattleModel::SetGameStatus(eGameStatus::Playing);
  auto* status = CBattleModel::PuzzleStatus();
  if (!status) return;
  // The subscription is kept before the current value is looked at, so the change it may cause (which
  // leaves this state and clears the group) also ends it.
  CBattleController* battle = m_BattleController;
  status->Changes()
      .Where([](const ePuzzleStatus& s) { return s != ePuzzleStatus::NotCompleted; })
      .Subscribe([battle](const ePuzzleStatus&) { battle->ChangeState(eBattleState::Glow); }, m_Disposable);
  if (status->Value() != ePuzzleStatus::NotCompleted) battle->ChangeState(eBattleState::Glow);
}

void CBattlePuzzleState::Exit() {
  CBattleModel::SetGameStatus(eGameStatus::None);
  m_Disposable.Clear();
}

// Glow ------------------------------------------------------------------------------------------------

void CBattleGlowState::Enter() {
  if (CCharacterEntity* ball = Ball()) ball->Grow();
  auto* nodes = CControllerContainer::Peek<CNodeController>();
  if (nodes) nodes->SetActive(false);
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>()) {
    CTunnelEntity* selected = pieces->SelectedTunnel.Value();
    if (selected && nodes) nodes->HighlightNeighbour(selected->Model.CurrentNode(), false);
    pieces->SetSelectedTunnel(nullptr, true);
    if (CBattleModel::CurrentPuzzleStatus() == ePuzzleStatus::Clear) pieces->GlowAndTransparent();
  }
  const float wait =
      CBattleModel::CurrentPuzzleStatus() == ePuzzleStatus::Clear ? kClearGlowSeconds : kGlowSeconds;
  CBattleController* battle = m_BattleController;
  eng::rx::Timer(wait).Subscribe([battle](eng::Unit) { battle->ChangeState(eBattleState::Cooldown); },
                                 m_Disposable);
}

void CBattleGlowState::Exit() {
  m_Disposable.Clear();
}

// Cooldown --------------------------------------------------------------------------------------------

void CBattleCooldownBallState::Enter() {
  if (auto* balls = CControllerContainer::Peek<CCharacterController>()) balls->ShowBall();
  CCooldownVM* cooldown = Screen<CCooldownVM>(Panel_Name::Cooldown);
  if (!cooldown) return;
  cooldown->Init(kCount, "");
  eng::rx::Timer(kOpenDelay)
      .Subscribe(
          [cooldown](eng::Unit) {
            cooldown->Open();
            cooldown->Begin();
          },
          m_Disposable);
  CBattleController* battle = m_BattleController;
  cooldown->OnCountDownFinished().Subscribe(
      [battle](eng::Unit) { battle->ChangeState(eBattleState::ShowBall); }, m_Disposable);
}

void CBattleCooldownBallState::Exit() {
  m_Disposable.Clear();
}

// ShowBall, BallMove ----------------------------------------------------------------------------------

void CBattleShowBallState::Enter() {
  m_BattleController->ChangeState(eBattleState::BallMove);
}

void CBattleBallMoveState::Enter() {
  if (auto* balls = CControllerContainer::Peek<CCharacterController>()) balls->BeginMoveCharacter();
}

void CBattleBallMoveState::Exit() {
  m_Disposable.Clear();
}

// Explosion -------------------------------------------------------------------------------------------

void CBattleBallExplosionState::Enter() {
  CBattleModel::SetGameStatus(eGameStatus::Lose);
  if (CTunnelExplosionController* explosion = m_BattleController->TunnelExplosionController())
    explosion->Explosion();
  CBattleController* battle = m_BattleController;
  eng::rx::Timer(kLoseDelay)
      .Subscribe([battle](eng::Unit) { battle->ChangeState(eBattleState::Lose); }, m_Disposable);
}

void CBattleBallExplosionState::Exit() {
  m_Disposable.Clear();
}

// Clear -----------------------------------------------------------------------------------------------

void CBattleClearState::Enter() {
  CClearVM* clear = Screen<CClearVM>(Panel_Name::GameClear);
  CCharacterEntity* ball = Ball();
  std::vector<eClearStatus> statuses =
      CClearHandler::Process(ball ? ball->PathMoveIds : std::vector<uint32_t>{});
  const bool medal = std::any_of(statuses.begin(), statuses.end(), [](eClearStatus s) {
    return s == eClearStatus::GetMedal1 || s == eClearStatus::GetMedal2 || s == eClearStatus::GetMedal3;
  });
  if (medal) {
    if (Data* data = CPlayerData::Instance()->data.get()) data->Medal += 1;
    if (clear) clear->EnterClearGetMedal(statuses);
  } else if (clear) {
    clear->EnterClearCouse(statuses);
  }
  if (clear) clear->Open();
  CBattleModel::SetGameStatus(eGameStatus::Clear);
  if (auto* hud = UIManager::Instance() ? UIManager::Instance()->GetMediator<CGameSceneVM>(Panel_Name::Game)
                                        : nullptr)
    hud->RefreshData();
}

void CBattleClearState::Exit() {
  if (auto* clear = UIManager::Instance()
                        ? UIManager::Instance()->GetMediator<CClearVM>(Panel_Name::GameClear)
                        : nullptr)
    clear->Close();
}

// Lose ------------------------------------------------------------------------------------------------

void CBattleLoseState::Enter() {
  if (CLoseVM* lose = Screen<CLoseVM>(Panel_Name::GameLose)) {
    lose->EnterLose();
    lose->Open();
  }
}

void CBattleLoseState::Exit() {
  if (auto* lose =
          UIManager::Instance() ? UIManager::Instance()->GetMediator<CLoseVM>(Panel_Name::GameLose) : nullptr)
    lose->Close();
}

// Replay ----------------------------------------------------------------------------------------------

void CBattleReplayState::Enter() {
  eng::Time::SetTimeScale(kTimeScale);
  if (auto* camera = CControllerContainer::Peek<CCameraController>()) camera->ExitAll();
  eng::rx::Timer(kFastSeconds).Subscribe([](eng::Unit) { eng::Time::SetTimeScale(1.0f); }, m_Disposable);
  CBattleController* battle = m_BattleController;
  eng::rx::Timer(kClearAfter)
      .Subscribe([battle](eng::Unit) { battle->ChangeState(eBattleState::Clear); }, m_Disposable);
}

void CBattleReplayState::Exit() {
  eng::Time::SetTimeScale(1.0f);
  m_Disposable.Clear();
}

void CBattleReplayState::Dispose() {
  eng::Time::SetTimeScale(1.0f);
  CBaseBattleState::Dispose();
}

// Retry -----------------------------------------------------------------------------------------------

void CBattleRetryState::Enter() {
  CModelContainer::Get<CGameModel>();
  CBattleModel::SetStatus(ePuzzleStatus::NotCompleted);
  CBattleModel::InitTimeLeft(CourseTime());
  if (auto* balls = CControllerContainer::Peek<CCharacterController>()) balls->Retry();
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>()) pieces->Retry();
  if (auto* nodes = CControllerContainer::Peek<CNodeController>()) nodes->SetActive(true);
  if (auto* camera = CControllerContainer::Peek<CCameraController>()) camera->Retry();
  m_BattleController->ChangeState(eBattleState::Puzzle);
}

}  // namespace mossgrove
