/*
 * Runs the frame loop in steps of 1/30 s and checks the order of its stages, the pace of game and
 * real waits, the end of routines with their owner, and what still runs without focus. Behaviours,
 * stage callbacks, a stream and a routine append to g_order, so one list shows the order across
 * them. The other routines write through pointers to counters or lists in the test's own body,
 * which are then compared with the frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/time/Application.h"
#include "engine/time/Routine.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

std::vector<std::string> g_order;

class Stepper : public Behaviour {
 public:
  void Update() override { g_order.push_back("update"); }
  void LateUpdate() override { g_order.push_back("late"); }
  void FixedUpdate() override { g_order.push_back("fixed"); }
};

// Does nothing itself; it gives routines a component to belong to and to end with.
class Owner : public Behaviour {};

// Coroutines take their state by pointer: a capturing lambda coroutine would outlive its captures.
Routine EveryFrame(std::vector<std::string>* log) {
  while (true) {
    co_await WaitFrame{};
    log->push_back("routine");
  }
}
Routine RecordReal(std::vector<double>* ticks, float wait) {
  while (true) {
    // Recorded before each wait, so the gap between two entries is the length of one wait.
    ticks->push_back(Time::realtimeSinceStartup());
    co_await WaitForRealSeconds{wait};
  }
}
Routine RecordGame(std::vector<double>* ticks, float wait) {
  while (true) {
    // Real time here too, though the wait is in game time: that lets the test see the scale
    // shorten the wait.
    ticks->push_back(Time::realtimeSinceStartup());
    co_await WaitForSeconds{wait};
  }
}
Routine CountFrames(int* ticks) {
  while (true) {
    ++*ticks;
    co_await WaitFrame{};
  }
}
Routine CountFixed(int* ticks, int times) {
  for (int i = 0; i < times; ++i) {
    ++*ticks;
    co_await WaitFixed{};
  }
}

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { g_order.clear(); }
  mtest::Sim sim;
};

TEST_F(FrameLoopTest, StagesRunInTheFrameOrder) {
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Stepper>();
  sim.loop().SetInputStage([] { g_order.push_back("input"); });
  sim.loop().SetPhysicsStage([] { g_order.push_back("physics"); });
  sim.loop().SetRenderStage([] { g_order.push_back("render"); });
  DisposableGroup d;
  rx::EveryUpdate().Subscribe([](const long&) { g_order.push_back("stream"); }, d);
  StartRoutine(g->AddComponent<Owner>(), EveryFrame(&g_order));
  // Drops anything logged while setting up, so the list holds exactly one frame.
  g_order.clear();
  sim.RunFrames(1);  // 1/30 s: one fixed step (0.02), the remainder carried
  std::vector<std::string> want{"input", "physics", "fixed", "update", "stream", "routine", "late", "render"};
  EXPECT_EQ(g_order, want);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0 / 30);
}

TEST_F(FrameLoopTest, RealTimeWaitIgnoresTheTimeScaleGameWaitFollowsIt) {
  GameObject* g = GameObject::Create("g");
  auto* o = g->AddComponent<Owner>();
  Time::SetTimeScale(2.5f);
  std::vector<double> realTicks, gameTicks;
  StartRoutine(o, RecordReal(&realTicks, 0.1f));
  StartRoutine(o, RecordGame(&gameTicks, 0.25f));
  sim.RunFrames(30);
  // Real waits of 0.1 s in a 30 fps loop come every 3 frames (0.1 s), whatever the scale.
  ASSERT_GE(realTicks.size(), 10u);
  EXPECT_NEAR(realTicks[5] - realTicks[4], 0.1, 1e-6);
  // 0.25 game seconds at scale 2.5 are 0.1 real seconds too.
  ASSERT_GE(gameTicks.size(), 10u);
  EXPECT_NEAR(gameTicks[5] - gameTicks[4], 0.1, 1e-6);
  Time::SetTimeScale(1.0f);
}

TEST_F(FrameLoopTest, RoutinesEndWithTheirOwnerOrWhenItIsDeactivated) {
  GameObject* g = GameObject::Create("g");
  auto* o = g->AddComponent<Owner>();
  int ticks = 0;
  RoutineId id = StartRoutine(o, CountFrames(&ticks));
  EXPECT_EQ(ticks, 1);  // ran at once up to its first wait
  sim.RunFrames(3);
  EXPECT_EQ(ticks, 4);
  // Deactivation ends the routine instead of pausing it, so the count stays at 4 and the id no
  // longer runs.
  g->SetActive(false);
  sim.RunFrames(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(IsRoutineRunning(id));

  GameObject* h = GameObject::Create("h");
  int fixedTicks = 0;
  RoutineId fid = StartRoutine(h->AddComponent<Owner>(), CountFixed(&fixedTicks, 100));
  sim.RunFrames(2);  // 0.066 s: three fixed steps
  // One count at the start plus one for each step: 2/30 s holds three steps of 0.02 s, with about
  // 0.007 s left over.
  EXPECT_EQ(fixedTicks, 4);
  // CountFixed still has most of its 100 rounds to go, so it is the loss of its owner that ends
  // it.
  Destroy(h);
  sim.RunFrames(1);
  EXPECT_FALSE(IsRoutineRunning(fid));
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(FrameLoopTest, UnfocusedWithoutRunInBackgroundFreezesGameTimeButStillRenders) {
  // The render stage still runs, so a paused window uncovered by another one is repainted (the renderer
  // skips frames whose picture has not changed).
  int renders = 0;
  sim.loop().SetRenderStage([&renders] { ++renders; });
  // Would write to g_order on any update, so an empty list later shows that none ran.
  GameObject::Create("stepper")->AddComponent<Stepper>();
  Application::SetRunInBackground(false);
  sim.RunFrames(3);
  double before = Time::time();
  Application::SetFocused(false);
  g_order.clear();
  renders = 0;
  sim.RunFrames(10);
  EXPECT_DOUBLE_EQ(Time::time(), before);
  EXPECT_TRUE(g_order.empty()) << "no update while paused";
  EXPECT_EQ(renders, 10);
  Application::SetFocused(true);
  sim.RunFrames(1);
  EXPECT_GT(Time::time(), before);
}

}  // namespace
