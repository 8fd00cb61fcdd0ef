// The battle's state machine with the ball's real run over route stand-ins: a clear goes Puzzle → Glow →
// (2 s) → Clear without a cooldown, a failed run Puzzle → Explosion → (2 s) → Lose, a retry brings the
// battle back to Puzzle; the timers of a left state never fire, re-entering a state restarts it, and the
// replay's time scale makes every battle timer run 2.5 times as fast.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVNodesOfStage.h"
#include "tests/game/battle/BattleWorld.h"

using namespace mossgrove;
using eng::Vec3;
using S = eBattleState;

namespace {

class BattleStates : public ::testing::Test {
 protected:
  void SetUp() override {
    battle = CControllerContainer::Get<CBattleController>();
    battle->OnEnterState().Subscribe([this](const S& s) { entered.emplace_back(s, eng::Time::time()); },
                                     group);
    battle->RegisterState();
    ASSERT_EQ(battle->CurBattleState(), S::Begin);
    balls = CControllerContainer::Peek<CCharacterController>();
    ASSERT_NE(balls, nullptr);
    balls->LoadObjects();
    ASSERT_TRUE(b.world.TickUntil([&] { return balls->character && balls->character->gameObject(); }));
    entered.clear();
  }
  void TearDown() override { group.Dispose(); }

  CCharacterEntity* ball() const { return balls->character.get(); }
  /// When `s` was last entered (game seconds), or -1.
  double EnteredAt(S s) const {
    double t = -1;
    for (auto& [state, at] : entered)
      if (state == s) t = at;
    return t;
  }
  bool Entered(S s) const { return EnteredAt(s) >= 0; }
  std::vector<S> States() const {
    std::vector<S> out;
    for (auto& e : entered) out.push_back(e.first);
    return out;
  }
  void WithApple() {
    CSV::CSVNodesOfStage::InitDataMap("id\teType\tvPosition\tConnectedNodes\n3\t0\t2~0~0\t0\n");
    apple = std::make_unique<CApplelEntity>();
    apple->LoadObject();
    ASSERT_TRUE(b.world.TickUntil([&] { return apple->gameObject() != nullptr; }));
  }

  battletest::BattleWorld b;
  CBattleController* battle = nullptr;
  CCharacterController* balls = nullptr;
  std::unique_ptr<CApplelEntity> apple;
  std::vector<std::pair<S, double>> entered;
  eng::DisposableGroup group;
};

const std::vector<Vec3> kRoute = {{0.0f, 0, 0}, {0.05f, 0, 0}, {0.10f, 0, 0}};

TEST_F(BattleStates, AClearGlowsFromTheTouchAndReachesClearTwoSecondsLaterWithoutACooldown) {
  WithApple();
  battle->ChangeState(S::Puzzle);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Playing);
  std::vector<eGameStatus> statuses;
  CBattleModel::GameStatus()->Changes().Subscribe([&](const eGameStatus& g) { statuses.push_back(g); },
                                                  group);
  ball()->RunAlong(b.Route(kRoute));
  ASSERT_TRUE(b.world.TickUntil([&] { return Entered(S::Clear); }, 200));
  // The ball stopped at the touch, the glow began in that same frame and lasted exactly 2 s.
  EXPECT_EQ(States(), (std::vector<S>{S::Puzzle, S::Glow, S::Clear}));
  // The touch comes in a fixed step, the clear in the update of a later frame: within one frame.
  EXPECT_NEAR(EnteredAt(S::Clear) - EnteredAt(S::Glow), 2.0, 1.0 / 30 + 1e-6);
  EXPECT_EQ(statuses, (std::vector<eGameStatus>{eGameStatus::Clear, eGameStatus::None, eGameStatus::Clear}));
  EXPECT_NEAR(ball()->transform()->localScale().x, 1.3f, 1e-6f);
  b.Wait(3.0);
  EXPECT_EQ(battle->CurBattleState(), S::Clear);  // the glow's own 3 s timer went with it
  EXPECT_FALSE(Entered(S::Cooldown));
}

TEST_F(BattleStates, AFailedRunExplodesAndLosesTwoSecondsLaterThenARetryGoesBackToPuzzle) {
  battle->ChangeState(S::Puzzle);
  ball()->RunAlong(b.Route(kRoute));
  ASSERT_TRUE(b.world.TickUntil([&] { return Entered(S::Lose); }, 200));
  EXPECT_EQ(States(), (std::vector<S>{S::Puzzle, S::Explosion, S::Lose}));
  EXPECT_NEAR(EnteredAt(S::Explosion) - EnteredAt(S::Puzzle), 1.5, 0.5 / 30);  // three steps, no apple
  EXPECT_NEAR(EnteredAt(S::Lose) - EnteredAt(S::Explosion), 2.0, 0.5 / 30);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Lose);

  CBattleModel::InitTimeLeft(3.0f);
  CBattleModel::SetStatus(ePuzzleStatus::Lose);
  entered.clear();
  battle->Retry();
  EXPECT_EQ(States(), (std::vector<S>{S::Retry, S::Puzzle}));
  EXPECT_EQ(battle->CurBattleState(), S::Puzzle);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Playing);
  EXPECT_EQ(CBattleModel::CurrentPuzzleStatus(), ePuzzleStatus::NotCompleted);
  EXPECT_FLOAT_EQ(CBattleModel::TimeLeft()->Value(), 120.0f);
  EXPECT_EQ(ball()->CurState(), eCharacterState::Idle);
}

TEST_F(BattleStates, EnteringPuzzleWithTheStatusAlreadySetGoesStraightOnToGlow) {
  CBattleModel::SetStatus(ePuzzleStatus::Clear);
  battle->ChangeState(S::Puzzle);
  EXPECT_EQ(battle->CurBattleState(), S::Glow);
  EXPECT_EQ(States(), (std::vector<S>{S::Puzzle, S::Glow}));
  // Only one subscription of the left Puzzle existed: a later change moves nothing twice.
  CBattleModel::SetStatus(ePuzzleStatus::NotCompleted);
  CBattleModel::SetStatus(ePuzzleStatus::Clear);
  EXPECT_EQ(States().size(), 2u);
}

TEST_F(BattleStates, GlowGoesOnToCooldownAfterThreeSecondsOnAClearAndOneOtherwise) {
  for (auto [status, wait] :
       {std::pair{ePuzzleStatus::Clear, 3.0}, std::pair{ePuzzleStatus::NotCompleted, 1.0}}) {
    CBattleModel::SetStatus(status);
    entered.clear();
    battle->ChangeState(S::Glow);
    b.Wait(wait - 0.05);
    EXPECT_FALSE(Entered(S::Cooldown));
    b.Wait(0.1);
    EXPECT_NEAR(EnteredAt(S::Cooldown) - EnteredAt(S::Glow), wait, 0.5 / 30);
  }
}

TEST_F(BattleStates, ALeftStatesTimerNeverFiresAndReEnteringRestartsIt) {
  battle->ChangeState(S::Explosion);
  b.Wait(1.5);
  battle->ChangeState(S::Explosion);  // Exit, then Enter again: a fresh 2 s
  b.Wait(1.0);
  EXPECT_EQ(battle->CurBattleState(), S::Explosion);
  b.Wait(1.1);
  EXPECT_EQ(battle->CurBattleState(), S::Lose);

  battle->ChangeState(S::Explosion);
  battle->ChangeState(S::Puzzle);
  b.Wait(3.0);
  EXPECT_EQ(battle->CurBattleState(), S::Puzzle);
}

TEST_F(BattleStates, TheReplayRunsEveryTimerTwoAndAHalfTimesAsFast) {
  battle->ChangeState(S::Replay);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 2.5f);
  // 5 s of game time at 2.5 (2 s real), then 0.5 s at 1: Clear after 2.5 s of real time.
  const double real0 = eng::Time::unscaledTime();
  ASSERT_TRUE(b.world.TickUntil([&] { return Entered(S::Clear); }, 200));
  EXPECT_NEAR(eng::Time::unscaledTime() - real0, 2.5, 1.5 / 30);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);

  battle->ChangeState(S::Replay);
  battle->ChangeState(S::Explosion);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);  // leaving the replay ends its speed
}

TEST_F(BattleStates, AClearThatEarnsTwoMedalsAddsOneToTheMedalCount) {
  auto course = std::make_shared<CSV::CSVCourse>(*CStageCourseModel::courseData);
  course->LongestRoad = 3;
  course->MaxPattern = 1;
  CStageCourseModel::courseData = course;
  Data& player = b.world.Player();
  const int medals = player.Medal;
  ball()->PathMoveIds = {1, 2, 3};
  battle->ChangeState(S::Clear);
  EXPECT_EQ(player.Medal, medals + 1);
  const CourseData* record = player.Stages.GetStage(2)->GetCourse(23);
  EXPECT_EQ(record->MedalCollected, (std::vector<eMedal>{eMedal::Purple, eMedal::Red}));
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Clear);
}

TEST_F(BattleStates, DisposeRemovesTheBattlesControllersAndModel) {
  CControllerContainer::Destroy(battle);
  for (bool gone : {CControllerContainer::Peek<CCharacterController>() == nullptr,
                    CControllerContainer::Peek<CMapController>() == nullptr,
                    CControllerContainer::Peek<CBattleController>() == nullptr,
                    CModelContainer::Peek<CBattleModel>() == nullptr, CBattleModel::GameStatus() == nullptr})
    EXPECT_TRUE(gone);
  EXPECT_FALSE(CBoardGate::IsPuzzle());
}

}  // namespace
