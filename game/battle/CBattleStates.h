#pragma once
// The twelve states of the battle (CBattleController). Each is made by RegisterState and owned by the
// battle's state map; a state that starts timers or subscriptions keeps them in its own group, cleared
// when the state is left and ended when it is disposed, so nothing of a left state ever fires. All timers
// count game time (they run 2.5 times as fast while the replay's time scale holds).
//
//   Begin      the display mode loads; the ready-go count leads on to Puzzle
//   Puzzle     the player builds the route (GameStatus Playing); the ball's clear leads on to Glow
//   Pause      nothing (no screen asks for it)
//   Glow       nodes hidden, the ball grown, a cleared board glows; Cooldown after 3 s (1 s otherwise)
//   Cooldown   a 3-2-1 count, then ShowBall
//   ShowBall   at once BallMove
//   BallMove   the lose zone and the ball's run
//   Explosion  the pieces burst (GameStatus Lose); Lose after 2 s
//   Clear      the run is rated and the clear screen opened (GameStatus Clear)
//   Lose       the lose screen
//   Replay     2.5 times faster for 5 s; Clear after 5.5 s
//   Retry      everything back for another try, then Puzzle
#include "engine/rx/Disposable.h"

namespace mossgrove {

class CBattleController;

class CBaseBattleState {
 public:
  explicit CBaseBattleState(CBattleController* battle) : m_BattleController(battle) {}
  virtual ~CBaseBattleState() = default;
  CBaseBattleState(const CBaseBattleState&) = delete;
  CBaseBattleState& operator=(const CBaseBattleState&) = delete;

  virtual void Dispose() {
    m_Disposable.Dispose();
    m_BattleController = nullptr;
  }
  virtual void Enter() {}
  virtual void Exit() {}

 protected:
  CBattleController* m_BattleController;
  eng::DisposableGroup m_Disposable;
};

class CBattleBeginState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
};

class CBattlePuzzleState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattlePauseState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
};

class CBattleGlowState : public CBaseBattleState {
 public:
  static constexpr float kClearGlowSeconds = 3.0f;
  static constexpr float kGlowSeconds = 1.0f;
  static constexpr float kGrowScale = 1.3f;
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattleShowBallState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
};

class CBattleBallMoveState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattleBallExplosionState : public CBaseBattleState {
 public:
  static constexpr float kLoseDelay = 2.0f;
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattleClearState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattleLoseState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattleCooldownBallState : public CBaseBattleState {
 public:
  static constexpr int kCount = 3;
  static constexpr float kOpenDelay = 1.0f;
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
};

class CBattleReplayState : public CBaseBattleState {
 public:
  static constexpr float kTimeScale = 2.5f;
  static constexpr float kFastSeconds = 5.0f;
  static constexpr float kClearAfter = 5.5f;
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
  void Exit() override;
  void Dispose() override;
};

class CBattleRetryState : public CBaseBattleState {
 public:
  using CBaseBattleState::CBaseBattleState;
  void Enter() override;
};

}  // namespace mossgrove
