/*
 * Moves a battle from the building of the route through the run to its result, by what its states
 * do on Enter and Exit. A state hands over by calling ChangeState on the battle controller, either
 * directly in Enter or from a timer or subscription kept in m_Disposable; Exit clears that group,
 * so a pending hand-over ends with its state. Controllers of the board, ball and camera are looked
 * up with Peek when needed and skipped when null. The time scale and the game status outlive a
 * state, so they are set and restored by hand.
 */
#include "game/battle/CBattleStates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CClearHandler.h"
#include "game/battle/CGameController.h"
#include "game/battle/CGameModel.h"
#include "game/battle/CTunnelExplosionController.h"
#include "game/battle/IBattleScreens.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/camera/CCameraController.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {
namespace {

float CourseTime() {
  return CStageCourseModel::courseData ? CStageCourseModel::courseData->Time : 0.0f;
}

// Null without a character controller and also before its LoadObjects has made the ball, so
// callers check the result.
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
  // Covers a puzzle status that was already completed on entry, when no further change may come.
  if (status->Value() != ePuzzleStatus::NotCompleted) battle->ChangeState(eBattleState::Glow);
}

void CBattlePuzzleState::Exit() {
  // The states that end a run, Explosion and Clear, set their own status after this.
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
    // The selection is read before it is dropped below, because the piece's current node decides
    // which highlight is removed.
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
  // Matters after a clear: if the ball's Clear brought the battle here, its own timer asks for the
  // Clear state after 2 s, while this state's timer is due at 3 s. Dropping the latter keeps
  // Cooldown from replacing the clear screen.
  m_Disposable.Clear();
}

// Cooldown --------------------------------------------------------------------------------------------

void CBattleCooldownBallState::Enter() {
  if (auto* balls = CControllerContainer::Peek<CCharacterController>()) balls->ShowBall();
  IBattleScreens& screens = CBattleScreens::Get();
  // If the count cannot be set up, neither its start nor the hand-over to ShowBall is scheduled.
  if (!screens.InitCooldown(kCount, "")) return;
  eng::rx::Timer(kOpenDelay)
      .Subscribe([](eng::Unit) { CBattleScreens::Get().BeginCooldown(); }, m_Disposable);
  CBattleController* battle = m_BattleController;
  // Registered at once, a second before the count begins, so its end cannot come before the
  // listener.
  screens.OnCooldownFinished([battle] { battle->ChangeState(eBattleState::ShowBall); }, m_Disposable);
}

void CBattleCooldownBallState::Exit() {
  m_Disposable.Clear();
}

// ShowBall, BallMove ----------------------------------------------------------------------------------

void CBattleShowBallState::Enter() {
  // Keep this last: code after it could run when the battle has already left this state.
  m_BattleController->ChangeState(eBattleState::BallMove);
}

void CBattleBallMoveState::Enter() {
  // The run may fail inside this call: with a wall before the start node, the ball's Move calls
  // Lose, which asks the battle for Explosion while this Enter is still running.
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
  // Lose follows after the delay even when there is no explosion controller.
  CBattleController* battle = m_BattleController;
  eng::rx::Timer(kLoseDelay)
      .Subscribe([battle](eng::Unit) { battle->ChangeState(eBattleState::Lose); }, m_Disposable);
}

void CBattleBallExplosionState::Exit() {
  m_Disposable.Clear();
}

// Clear -----------------------------------------------------------------------------------------------

void CBattleClearState::Enter() {
  CCharacterEntity* ball = Ball();
  // The rating needs the node ids of the finished run, so the ball must not have started another
  // one. Without a ball an empty route is rated.
  std::vector<eClearStatus> statuses =
      CClearHandler::Process(ball ? ball->PathMoveIds : std::vector<uint32_t>{});
  // Several medals in one run still count once: GetMedal1 together with GetMedal3 gives true, and
  // Medal grows by 1, not 2.
  const bool medal = std::any_of(statuses.begin(), statuses.end(), [](eClearStatus s) {
    return s == eClearStatus::GetMedal1 || s == eClearStatus::GetMedal2 || s == eClearStatus::GetMedal3;
  });
  if (medal)
    if (Data* data = CPlayerData::Instance()->data.get()) data->Medal += 1;
  CBattleScreens::Get().ShowClear(statuses, medal);
  // Medal count and status are both written before the two refreshes, so a refresh that reads them
  // finds the new values.
  CBattleModel::SetGameStatus(eGameStatus::Clear);
  CBattleScreens::Get().RefreshHud();
  CBattleScreens::Get().RefreshMenu();
}

void CBattleClearState::Exit() {
  CBattleScreens::Get().CloseClear();
}

// Lose ------------------------------------------------------------------------------------------------

void CBattleLoseState::Enter() {
  CBattleScreens::Get().ShowLose();
}

void CBattleLoseState::Exit() {
  CBattleScreens::Get().CloseLose();
}

// Replay ----------------------------------------------------------------------------------------------

void CBattleReplayState::Enter() {
  eng::Time::SetTimeScale(kTimeScale);
  if (auto* camera = CControllerContainer::Peek<CCameraController>()) camera->ExitAll();
  // Timers count game time, so 5 s at scale 2.5 last 2 real seconds. The remaining 0.5 s to Clear
  // run at normal speed, which makes about 2.5 real seconds in all.
  eng::rx::Timer(kFastSeconds).Subscribe([](eng::Unit) { eng::Time::SetTimeScale(1.0f); }, m_Disposable);
  CBattleController* battle = m_BattleController;
  eng::rx::Timer(kClearAfter)
      .Subscribe([battle](eng::Unit) { battle->ChangeState(eBattleState::Clear); }, m_Disposable);
}

void CBattleReplayState::Exit() {
  // Leaving before the fast part is over also drops the timer that would restore the scale, so it
  // is restored here.
  eng::Time::SetTimeScale(1.0f);
  m_Disposable.Clear();
}

void CBattleReplayState::Dispose() {
  // A battle torn down during a replay would otherwise leave the whole game running fast.
  eng::Time::SetTimeScale(1.0f);
  CBaseBattleState::Dispose();
}

// Retry -----------------------------------------------------------------------------------------------

void CBattleRetryState::Enter() {
  CModelContainer::Get<CGameModel>();
  // Must come before the change to Puzzle, whose Enter goes straight on to Glow when it finds a
  // completed status.
  CBattleModel::SetStatus(ePuzzleStatus::NotCompleted);
  CBattleModel::InitTimeLeft(CourseTime());
  if (auto* balls = CControllerContainer::Peek<CCharacterController>()) balls->Retry();
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>()) pieces->Retry();
  // Undoes the hiding done by the Glow state.
  if (auto* nodes = CControllerContainer::Peek<CNodeController>()) nodes->SetActive(true);
  if (auto* camera = CControllerContainer::Peek<CCameraController>()) camera->Retry();
  m_BattleController->ChangeState(eBattleState::Puzzle);
}

}  // namespace mossgrove
