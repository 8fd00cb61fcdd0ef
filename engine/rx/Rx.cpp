/*
 * Turns frame-loop calls into streams that can be subscribed to. Subscribing to a timer adds an
 * entry to one process-wide list, and TickTimers later fires the entries that are due; the
 * per-frame streams are subjects that the Fire methods push the current frame count into.
 * Disposing a timer only marks its entry dead and drops its callback, and the next TickTimers
 * takes it off the list.
 */
#include "engine/rx/Rx.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/rx/Subject.h"

namespace eng::rx {
namespace {

struct TimerEntry {
  uint64_t id;
  double due;
  TimeKind kind;
  float period;  // 0 for one-shot
  std::function<void(const Unit&)> fn;
  bool alive = true;
};

struct State {
  std::vector<std::shared_ptr<TimerEntry>> timers;
  uint64_t nextId = 1;
  long nextFrameAt = -1;
  Subject<long> update, lateUpdate, fixedUpdate;
  Subject<Unit> nextFrame;
};
State& S() {
  static State s;
  return s;
}

double Now(TimeKind k) {
  return k == TimeKind::Game ? Time::time() : Time::realtimeSinceStartup();
}

Observable<Unit> MakeTimer(float seconds, TimeKind kind, bool repeat) {
  return Observable<Unit>([seconds, kind, repeat](std::function<void(const Unit&)> next) {
    auto e = std::make_shared<TimerEntry>();
    e->id = S().nextId++;
    e->due = Now(kind) + std::max(0.0f, seconds);
    e->kind = kind;
    // The floor keeps a repeating period above zero, because TickTimers takes a zero period for a
    // one-shot; Interval(0) gets 0.0001.
    e->period = repeat ? std::max(seconds, 1e-4f) : 0.0f;
    e->fn = std::move(next);
    S().timers.push_back(e);
    std::weak_ptr<TimerEntry> w = e;
    return Disposable([w] {
      if (auto t = w.lock()) {
        t->alive = false;
        t->fn = nullptr;
      }
    });
  });
}
}  // namespace

Observable<Unit> Timer(float seconds, TimeKind kind) {
  return MakeTimer(seconds, kind, false);
}
Observable<Unit> Interval(float seconds, TimeKind kind) {
  return MakeTimer(seconds, kind, true);
}

Observable<Unit> NextFrame() {
  return Observable<Unit>([](std::function<void(const Unit&)> next) {
    const long subscribedIn = Time::frameCount();
    auto fired = std::make_shared<bool>(false);
    auto holder = std::make_shared<Disposable>();
    *holder = S().update.Subscribe([next, subscribedIn, fired, holder](const long& frame) {
      // A subscription made in frame 10 before that frame's update still hears 10 and skips it, so
      // next runs in frame 11.
      if (*fired || frame <= subscribedIn) return;
      *fired = true;
      // Subject keeps the running function until its delivery ends, so next is still valid after
      // this.
      holder->Dispose();
      next(Unit{});
    });
    return Disposable([holder] { holder->Dispose(); });
  });
}

Observable<long> EveryUpdate() {
  return S().update.AsObservable();
}
Observable<long> EveryLateUpdate() {
  return S().lateUpdate.AsObservable();
}
Observable<long> EveryFixedUpdate() {
  return S().fixedUpdate.AsObservable();
}

void Scheduler::TickTimers() {
  auto& timers = S().timers;
  // Snapshot the due ones first: a timer fired here may add or dispose others.
  std::vector<std::shared_ptr<TimerEntry>> due;
  for (auto& t : timers)
    if (t->alive && Now(t->kind) + 1e-6 >= t->due) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
  for (auto& t : due) {
    if (!t->alive) continue;
    // A copy, because the callback may dispose its own timer, which clears t->fn while it runs.
    auto fn = t->fn;
    if (t->period > 0) {
      t->due += t->period;
      // With a period of 1, a timer due at 5 but ticked at 7.5 fires once: due becomes 6, is still
      // behind, and moves to 8.5.
      if (t->due < Now(t->kind)) t->due = Now(t->kind) + t->period;  // no burst after a long frame
    } else {
      t->alive = false;
      t->fn = nullptr;
    }
    if (fn) fn(Unit{});
  }
  timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return !t->alive; }),
               timers.end());
}

void Scheduler::FireUpdate() {
  S().update.OnNext(Time::frameCount());
}
void Scheduler::FireLateUpdate() {
  S().lateUpdate.OnNext(Time::frameCount());
}
void Scheduler::FireFixedUpdate() {
  S().fixedUpdate.OnNext(Time::frameCount());
}

void Scheduler::Reset() {
  for (auto& t : S().timers) {
    t->alive = false;
    t->fn = nullptr;
  }
  S().timers.clear();
}

size_t Scheduler::PendingTimers() {
  size_t n = 0;
  // Disposed entries stay in the list until the next tick, so only live ones count.
  for (auto& t : S().timers) n += t->alive ? 1 : 0;
  return n;
}

}  // namespace eng::rx
