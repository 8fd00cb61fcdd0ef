// A routine may be stopped while it is running: by itself, by stopping all of its owner's routines, by
// the engine's reset, or from its own wait's predicate. It must run on to its next wait on live memory
// and never resume after that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

class Owner : public Behaviour {};

enum class StopBy { Id, Owner, Reset };

struct Running {
  RoutineId id = 0;
  Behaviour* owner = nullptr;
  std::vector<std::string> log;
};

void Stop(StopBy how, Running* r) {
  switch (how) {
    case StopBy::Id:
      StopRoutine(r->id);
      break;
    case StopBy::Owner:
      StopAllRoutines(r->owner);
      break;
    case StopBy::Reset:
      Routines::Reset();
      break;
  }
}

// Coroutines take their state by pointer: a capturing lambda coroutine would outlive its captures.
Routine StopsItselfOnResume(StopBy how, Running* r) {
  const std::string local(80, 'x');  // lives on the heap, owned by the coroutine's frame
  co_await WaitFrame{};
  r->log.push_back("resumed");
  Stop(how, r);
  r->log.push_back("after stop " + std::to_string(local.size()));  // reads the frame after the stop
  co_await WaitFrame{};
  r->log.push_back("resumed again");
}

Routine StopsItselfInItsWait(StopBy how, Running* r) {
  co_await WaitUntil{[how, r] {
    Stop(how, r);
    r->log.push_back("predicate ran on");  // reads the predicate's captures after the stop
    return false;
  }};
  r->log.push_back("resumed");
}

Routine CountsFrames(Running* r) {
  while (true) {
    co_await WaitFrame{};
    r->log.push_back("tick");
  }
}

class StoppedWhileRunning : public ::testing::TestWithParam<StopBy> {
 protected:
  mtest::Sim sim;
};

TEST_P(StoppedWhileRunning, ARoutineThatStopsItselfRunsOnToItsNextWaitAndNeverResumes) {
  GameObject* g = GameObject::Create("g");
  Running r;
  r.owner = g->AddComponent<Owner>();
  r.id = StartRoutine(r.owner, StopsItselfOnResume(GetParam(), &r));
  ASSERT_NE(r.id, 0u);
  sim.RunFrames(3);
  EXPECT_EQ(r.log, (std::vector<std::string>{"resumed", "after stop 80"}));
  EXPECT_FALSE(IsRoutineRunning(r.id));
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_P(StoppedWhileRunning, AWaitPredicateThatStopsItsRoutineFinishesAndTheRoutineNeverResumes) {
  GameObject* g = GameObject::Create("g");
  Running r;
  r.owner = g->AddComponent<Owner>();
  r.id = StartRoutine(r.owner, StopsItselfInItsWait(GetParam(), &r));
  sim.RunFrames(3);
  EXPECT_EQ(r.log, std::vector<std::string>{"predicate ran on"});
  EXPECT_FALSE(IsRoutineRunning(r.id));
}

std::string StopName(const ::testing::TestParamInfo<StopBy>& p) {
  switch (p.param) {
    case StopBy::Id:
      return "StopRoutine";
    case StopBy::Owner:
      return "StopAllRoutines";
    case StopBy::Reset:
      return "Reset";
  }
  return "unknown";
}

INSTANTIATE_TEST_SUITE_P(Ways, StoppedWhileRunning,
                         ::testing::Values(StopBy::Id, StopBy::Owner, StopBy::Reset), StopName);

TEST(RoutineStop, StoppingTheOwnersRoutinesFromOneOfThemEndsTheOthersToo) {
  mtest::Sim sim;
  GameObject* g = GameObject::Create("g");
  Running stopper, other;
  stopper.owner = other.owner = g->AddComponent<Owner>();
  other.id = StartRoutine(other.owner, CountsFrames(&other));
  stopper.id = StartRoutine(stopper.owner, StopsItselfOnResume(StopBy::Owner, &stopper));
  sim.RunFrames(3);
  EXPECT_EQ(other.log, std::vector<std::string>{"tick"});  // it ran before the stopper in that frame
  EXPECT_FALSE(IsRoutineRunning(other.id));
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

}  // namespace
