// The tutorial's gate on a small chain of rows, without a board or an overlay: what each kind of row lets
// through, the 0.2 s change in which nothing goes through, the end of the chain, a chain that names a row
// the table does not have, and the choice between the touch chain and the mouse chain.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/rx/Rx.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CSVTutorial.h"
#include "game/tutorial/CTutorialController.h"

using namespace mossgrove;

namespace {

// id, name, kind, task, lookups, names, English, Japanese, next.
constexpr const char* kTable =
    "id\tsName\teState\teTask\tOjectTypes\tObjectNames\tMessageEn\tMessageJp\tNextID\n"
    "1\tHello\t3\t0\t0\t\tHi!\tやあ！\t2\n"
    "2\tTapAnywhere\t1\t0\t0\t\tTap__anywhere\tどこでも\t3\n"
    "3\tTwoFingers\t7\t5\t2\t\tTwist\tひねる\t4\n"
    "4\tOneFinger\t6\t4\t2~2\t0,0,0~100,0,0\tDrag\tなぞる\t0\n"
    "7\tBroken\t1\t0\t0\t\tGone\tなし\t99\n"
    "1001\tHelloMouse\t3\t0\t0\t\tHi!\tやあ！\t0\n";

class TutorialGate : public ::testing::Test {
 protected:
  // Time, scheduler, input and table are shared state, so each test starts them afresh. The table
  // is in place before the controller is fetched.
  void SetUp() override {
    eng::Time::Reset();
    eng::rx::Scheduler::Reset();
    eng::Input::Reset();
    CSV::CSVTutorial::InitDataMap(kTable);
    tutorial = CControllerContainer::Get<CTutorialController>();
  }
  void TearDown() override {
    CControllerContainer::Destroy(tutorial);
    CSV::CSVTutorial::ResetDataMap();
    eng::rx::Scheduler::Reset();
    eng::Input::Reset();
  }
  // Runs whole frames, so it may overshoot a little but does not stop short. Waiting 0.25 s
  // therefore clears a 0.2 s change.
  void Wait(double seconds) {
    const double end = eng::Time::time() + seconds;
    while (eng::Time::time() < end) loop.RunFrame();
  }
  // More than a question: on a row that takes a tap, an allowed ClickAnywhere also ends the step
  // and starts the change, so the order of calls in the tests matters.
  bool Allows(eAction a) { return tutorial->CheckAction(a, nullptr); }
  uint32_t Row() const { return tutorial->TutorialStep() ? tutorial->TutorialStep()->id : 0; }

  // Declared before the loop, which is built from it: members are made in this order and destroyed
  // in reverse.
  eng::SimulatedClock clock;
  eng::FrameLoop loop{clock};
  CTutorialController* tutorial = nullptr;
};

constexpr eAction kAll[] = {
    eAction::ClickAnywhere, eAction::ClickObject,          eAction::DragObject,           eAction::DropObject,
    eAction::RotateBlock,   eAction::RotateStageOnefinger, eAction::RotateStageTwofinger, eAction::Press};

TEST_F(TutorialGate, WalksTheChainAllowingOnlyEachRowsActionAndNothingDuringAChange) {
  for (eAction a : kAll) EXPECT_TRUE(Allows(a)) << "before a tutorial, action " << int(a);
  eng::Input::SetTouchSupported(true);
  tutorial->BeginTutorial(1);
  ASSERT_EQ(Row(), 1u);
  EXPECT_EQ(tutorial->CurState(), eTutorialState::Introduce);
  // ClickAnywhere is left out because asking for it would end the step, and the actions after it
  // would then be refused by the change instead of by the row.
  for (eAction a : kAll)
    if (a != eAction::ClickAnywhere) {
      EXPECT_FALSE(Allows(a)) << "introducing, action " << int(a);
    }
  EXPECT_TRUE(Allows(eAction::ClickAnywhere));  // OK: ends the step
  // The change: even the action that ended the step is refused, for 0.2 s.
  for (eAction a : kAll) EXPECT_FALSE(Allows(a)) << "changing, action " << int(a);
  Wait(0.1);
  EXPECT_TRUE(tutorial->IsChanging());
  Wait(0.15);
  ASSERT_EQ(Row(), 2u);
  EXPECT_EQ(tutorial->CurState(), eTutorialState::Click);
  EXPECT_FALSE(Allows(eAction::ClickObject)) << "a row without objects takes only a tap anywhere";
  EXPECT_TRUE(Allows(eAction::ClickAnywhere));
  Wait(0.25);
  ASSERT_EQ(Row(), 3u);
  EXPECT_FALSE(Allows(eAction::RotateStageOnefinger))
      << "one finger in the two-finger step, on a touch screen";
  EXPECT_FALSE(Allows(eAction::DragObject));
  EXPECT_TRUE(Allows(eAction::RotateStageTwofinger));
  // Had the first call ended the step, the change would refuse this second one.
  EXPECT_TRUE(Allows(eAction::RotateStageTwofinger))
      << "a turn is allowed, but only the turn's end ends the step";
  EXPECT_EQ(Row(), 3u);
  tutorial->FinishStep();
  Wait(0.25);
  ASSERT_EQ(Row(), 4u);
  EXPECT_FALSE(Allows(eAction::RotateStageTwofinger));
  EXPECT_TRUE(Allows(eAction::RotateStageOnefinger));
  tutorial->FinishStep();
  // Row 4 has 0 as its next id, which ends the chain: the state turns to None while the step still
  // points at row 4, so Row alone cannot tell whether a tutorial is running.
  Wait(0.25);
  EXPECT_EQ(tutorial->CurState(), eTutorialState::None);
  EXPECT_EQ(Row(), 4u) << "the last row stays";
  for (eAction a : kAll) EXPECT_TRUE(Allows(a)) << "after the chain, action " << int(a);
}

TEST_F(TutorialGate, WithoutATouchScreenTheTwoFingerStepTakesTheMousesTurn) {
  eng::Input::SetTouchSupported(false);
  tutorial->BeginTutorial(3);
  EXPECT_TRUE(Allows(eAction::RotateStageOnefinger));
  EXPECT_TRUE(Allows(eAction::RotateStageTwofinger));
  EXPECT_FALSE(Allows(eAction::DragObject));
}

TEST_F(TutorialGate, ARowThatIsNotInTheTableEndsTheTutorialWithALogLine) {
  eng::LogCapture log;
  tutorial->BeginTutorial(42);
  EXPECT_TRUE(log.Contains("no row 42"));
  for (eAction a : kAll) EXPECT_TRUE(Allows(a));
  // Row 7 exists, so the tutorial starts normally; its missing successor 99 comes up only once the
  // tap has ended the step.
  tutorial->BeginTutorial(7);
  EXPECT_TRUE(Allows(eAction::ClickAnywhere));
  Wait(0.25);
  EXPECT_TRUE(log.Contains("row 7 goes on to row 99"));
  EXPECT_EQ(tutorial->CurState(), eTutorialState::None);
  EXPECT_TRUE(Allows(eAction::Press));
}

TEST_F(TutorialGate, AMouseGetsTheMouseChainWhereTheTableHasOne) {
  EXPECT_EQ(CTutorialController::FirstRowFor(1, true), 1u);
  // The mouse row is looked up 1000 above the touch row: 1 gives 1001, which the table has, while
  // 2 would need 1002 and stays 2.
  EXPECT_EQ(CTutorialController::FirstRowFor(1, false), 1001u);
  EXPECT_EQ(CTutorialController::FirstRowFor(2, false), 2u) << "no row 1002: the touch chain";
  EXPECT_EQ(CTutorialController::FirstRowFor(0, false), 0u);
}

}  // namespace
