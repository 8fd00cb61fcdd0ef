/*
 * Keeps the battle's four observable values in class-wide pointers whose lifetime follows the
 * model. Construction fills them and Dispose empties them. The static readers and writers check
 * for null first, so the rest of the game can call them when no battle exists.
 */
#include "game/battle/CBattleModel.h"

#include <algorithm>

namespace mossgrove {

// Pairs a reset with a check that it worked. A new class-wide value has to be added to both, and
// to the constructor and Dispose.
const GameStatic CBattleModel::s_GameState{
    "CBattleModel::s_GameStatus",
    [] {
      s_TimeLeft.reset();
      s_PuzzleStatus.reset();
      s_IsPiceMoving.reset();
      s_GameStatus.reset();
    },
    [] { return !s_TimeLeft && !s_PuzzleStatus && !s_IsPiceMoving && !s_GameStatus; }};

// There is no default case, so a compiler that checks enum switches can report a state without a
// name. A value outside the enum gives "?".
const char* BattleStateName(eBattleState state) {
  switch (state) {
    case eBattleState::Begin:
      return "Begin";
    case eBattleState::Puzzle:
      return "Puzzle";
    case eBattleState::Pause:
      return "Pause";
    case eBattleState::Glow:
      return "Glow";
    case eBattleState::ShowBall:
      return "ShowBall";
    case eBattleState::BallMove:
      return "BallMove";
    case eBattleState::Explosion:
      return "Explosion";
    case eBattleState::Clear:
      return "Clear";
    case eBattleState::Lose:
      return "Lose";
    case eBattleState::Cooldown:
      return "Cooldown";
    case eBattleState::Replay:
      return "Replay";
    case eBattleState::Retry:
      return "Retry";
  }
  return "?";
}

// Replaces values that are still there, so pointers taken earlier from TimeLeft() and its siblings
// are no longer valid.
CBattleModel::CBattleModel() {
  s_TimeLeft = std::make_unique<eng::ReactiveProperty<float>>(0.0f);
  s_PuzzleStatus = std::make_unique<eng::ReactiveProperty<ePuzzleStatus>>(ePuzzleStatus::NotCompleted);
  s_IsPiceMoving = std::make_unique<eng::ReactiveProperty<bool>>(false);
  s_GameStatus = std::make_unique<eng::ReactiveProperty<eGameStatus>>(eGameStatus::None);
}

// Leaves the class-wide values alone; only Dispose drops them, and it must run before deletion.
CBattleModel::~CBattleModel() = default;

eGameStatus CBattleModel::CurrentGameStatus() {
  return s_GameStatus ? s_GameStatus->Value() : eGameStatus::None;
}

ePuzzleStatus CBattleModel::CurrentPuzzleStatus() {
  return s_PuzzleStatus ? s_PuzzleStatus->Value() : ePuzzleStatus::NotCompleted;
}

void CBattleModel::SetStatus(ePuzzleStatus status) {
  if (s_PuzzleStatus) s_PuzzleStatus->SetValue(status);
}

void CBattleModel::SetGameStatus(eGameStatus status) {
  if (s_GameStatus) s_GameStatus->SetValue(status);
}

void CBattleModel::SetPiceMoving(bool moving) {
  if (s_IsPiceMoving) s_IsPiceMoving->SetValue(moving);
}

void CBattleModel::InitTimeLeft(float time) {
  if (s_TimeLeft) s_TimeLeft->SetValue(time);
}

// With 1.5 left, a delta of 0.5 stores 1.0 and answers true; with 0.3 left it stores 0 and answers
// false. A missing value answers true, so having no battle does not look like time running out.
bool CBattleModel::ReduceTimeLeft(float delta) {
  if (!s_TimeLeft) return true;
  const float left = std::max(0.0f, s_TimeLeft->Value() - delta);
  s_TimeLeft->SetValue(left);
  return left > 0.0f;
}

void CBattleModel::Dispose() {
  // Observers of the old values keep their subscriptions; dropping the values ends those streams quietly.
  s_TimeLeft.reset();
  s_PuzzleStatus.reset();
  s_IsPiceMoving.reset();
  s_GameStatus.reset();
}

}  // namespace mossgrove
