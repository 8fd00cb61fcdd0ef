/*
 * Checks how streams deliver values: subjects that are subscribed to, disposed or cleared in the
 * middle of a delivery, operator chains, a property that replays its current value, groups that
 * end subscriptions together, and streams driven by frames and timers. The subject and property
 * tests push values by hand and compare what the observers recorded. The timer tests advance time
 * through the fixture's sim, so their streams fire while it runs frames. A frame there lasts 1/30
 * s, and the expected times and counts follow from that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Rx.h"
#include "engine/rx/Subject.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

TEST(Subject, DisposeAndSubscribeDuringDeliveryAreSafe) {
  Subject<int> s;
  std::vector<int> a, b, late;
  // Declared ahead of both subscriptions because the first observer captures db by reference,
  // although db is assigned only after that observer exists.
  Disposable da, db;
  da = s.Subscribe([&](const int& v) {
    a.push_back(v);
    db.Dispose();  // the next observer must not get this value any more
    s.Subscribe([&](const int& x) { late.push_back(x); });
  });
  db = s.Subscribe([&](const int& v) { b.push_back(v); });
  s.OnNext(1);
  // Without this the first observer would also record 2 and subscribe another late observer.
  da.Dispose();
  s.OnNext(2);
  EXPECT_EQ(a, std::vector<int>{1});
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(late, std::vector<int>{2});  // joined during 1, so it starts with 2
}

TEST(Subject, AnObserverThatDisposesItselfKeepsRunningToItsEnd) {
  // The observer's own captures must still be alive after it disposed itself mid-call.
  Subject<int> s;
  std::vector<std::string> seen;
  // The observer needs its own handle before Subscribe has returned it, so it captures a shared
  // slot that is filled by the time OnNext runs.
  auto holder = std::make_shared<Disposable>();
  std::string label = "captured text that lives in the observer";
  *holder = s.Subscribe([holder, label, &seen](const int&) {
    holder->Dispose();
    seen.push_back(label);  // reads a capture after disposing
  });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(seen, std::vector<std::string>{label});
  EXPECT_EQ(s.observerCount(), 0u);
}

TEST(Subject, OperatorsFilterSkipTakeAndOutliveTheSubject) {
  std::vector<int> got;
  Disposable d;
  {
    Subject<int> s;
    // Of 0 to 11 the even values pass Where, Skip drops 0, and Take lets 2 and 4 through before it
    // ends the chain, so 6, 8 and 10 are not recorded.
    d = s.AsObservable()
            .Where([](const int& v) { return v % 2 == 0; })
            .Skip(1)
            .Take(2)
            .Subscribe([&](const int& v) { got.push_back(v); });
    for (int i = 0; i < 12; ++i) s.OnNext(i);
    EXPECT_EQ(s.observerCount(), 0u);  // Take ended the upstream subscription
  }
  EXPECT_EQ(got, (std::vector<int>{2, 4}));
  d.Dispose();  // after the subject is gone: harmless
}

TEST(Subject, ClearEndsEverySubscriptionEvenDuringDelivery) {
  Subject<int> s;
  int a = 0, b = 0;
  Disposable da = s.Subscribe([&](const int&) {
    ++a;
    s.Clear();
  });
  s.Subscribe([&](const int&) { ++b; });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);  // cleared before its turn
  EXPECT_EQ(s.observerCount(), 0u);
  da.Dispose();
  int c = 0;
  // Clear ends the subscriptions held at that moment but leaves the subject usable, so a new
  // observer gets 3.
  s.Subscribe([&](const int&) { ++c; });
  s.OnNext(3);
  EXPECT_EQ(c, 1);
}

TEST(ReactiveProperty, DeliversCurrentValueAndOnlyChanges) {
  ReactiveProperty<int> p(3);
  std::vector<int> seen;
  DisposableGroup g;
  p.Subscribe([&](const int& v) { seen.push_back(v); }, g);
  p.SetValue(3);  // unchanged: nobody is told
  p.SetValue(4);
  p.SetValue(4);
  p.SetValueAndForceNotify(4);
  // 3 comes on subscribing, the first 4 from the change and the second from the forced
  // notification.
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 4}));
  std::vector<int> changesOnly;
  // Changes() does not replay the current 4, so the first value recorded is 5.
  p.Changes().Subscribe([&](const int& v) { changesOnly.push_back(v); }, g);
  p = 5;
  EXPECT_EQ(changesOnly, std::vector<int>{5});
}

TEST(DisposableGroup, ClearEndsHeldItemsDisposeEndsLaterOnesAtOnce) {
  Subject<int> s;
  int n = 0;
  DisposableGroup g;
  s.Subscribe([&](const int&) { ++n; }, g);
  g.Clear();
  s.OnNext(1);
  EXPECT_EQ(n, 0);
  s.Subscribe([&](const int&) { ++n; }, g);  // still usable after Clear
  s.OnNext(1);
  EXPECT_EQ(n, 1);
  g.Dispose();
  Disposable late = s.Subscribe([&](const int&) { ++n; }, g);
  EXPECT_TRUE(late.IsDisposed());
  s.OnNext(1);
  EXPECT_EQ(n, 1);
}

class TimerTest : public ::testing::Test {
 protected:
  mtest::Sim sim;
};

TEST_F(TimerTest, TimerInAClearedGroupNeverFires) {
  int fired = 0;
  DisposableGroup g;
  rx::Timer(0.5f).Subscribe([&](const Unit&) { ++fired; }, g);
  // The group is cleared at 0.2 s, before the timer is due at 0.5 s; the next second runs well
  // past that point.
  sim.RunSeconds(0.2);
  g.Clear();
  sim.RunSeconds(1.0);
  EXPECT_EQ(fired, 0);
  // A cleared timer must also leave the scheduler, not just stay silent.
  EXPECT_EQ(rx::Scheduler::PendingTimers(), 0u);
}

TEST_F(TimerTest, GameTimersFollowTheTimeScaleRealTimersDoNot) {
  Time::SetTimeScale(2.5f);
  double gameAt = -1, realAt = -1;
  rx::Timer(1.0f, rx::TimeKind::Game).Subscribe([&](const Unit&) { gameAt = Time::realtimeSinceStartup(); });
  rx::Timer(1.0f, rx::TimeKind::Real).Subscribe([&](const Unit&) { realAt = Time::realtimeSinceStartup(); });
  sim.RunFrames(40);  // 1.33 s of real time
  // 1 game second at scale 2.5 is 0.4 real seconds: fires in the first frame at or after 0.4 s.
  EXPECT_NEAR(gameAt, 0.4, 1.0 / 30 + 1e-6);
  // A timer can fire only when a frame runs, so the tolerance is one frame.
  EXPECT_NEAR(realAt, 1.0, 1.0 / 30 + 1e-6);
}

TEST_F(TimerTest, NextFrameFiresOnceInTheFollowingFrame) {
  std::vector<long> frames;
  std::string label(64, 'x');  // a capture large enough to live on the heap
  sim.RunFrames(2);
  long subscribedIn = Time::frameCount();
  // label.size() - 64 is 0, so the recorded frame number is right only while the capture is
  // intact.
  rx::NextFrame().Subscribe(
      [&frames, label](const Unit&) { frames.push_back(Time::frameCount() + (label.size() - 64)); });
  // Three frames, so that a second firing would show up as an extra entry.
  sim.RunFrames(3);
  EXPECT_EQ(frames, std::vector<long>{subscribedIn + 1});
}

TEST_F(TimerTest, PerFrameStreamsRunEveryFrameAndFixedEveryStep) {
  int updates = 0, lates = 0, fixeds = 0;
  DisposableGroup g;
  rx::EveryUpdate().Subscribe([&](const long&) { ++updates; }, g);
  rx::EveryLateUpdate().Subscribe([&](const long&) { ++lates; }, g);
  rx::EveryFixedUpdate().Subscribe([&](const long&) { ++fixeds; }, g);
  sim.RunFrames(30);  // one second
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(lates, 30);
  EXPECT_EQ(fixeds, 50);  // 0.02 s steps
}

}  // namespace
