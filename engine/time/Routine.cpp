#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
struct Running {
  RoutineId id;
  ObjectRef<Behaviour> owner;
  Routine::Handle handle;
  bool finished = false;
};
std::vector<Running>& List() {
  static std::vector<Running> list;
  return list;
}
RoutineId g_nextId = 1;
int g_ticking = 0;

bool OwnerLive(const Running& r) {
  Behaviour* b = r.owner.get();
  return b && !b->IsDestroyRequested() && b->gameObject() && b->gameObject()->IsLive();
}

// The routines being resumed right now, innermost last. A routine stopped while it runs (it stopped
// itself, or its owner's routines) cannot be freed under its own feet: it runs on to its next wait and the
// tick that resumed it frees it then.
std::vector<Routine::Handle>& Resuming() {
  static std::vector<Routine::Handle> v;
  return v;
}

void End(Running& r) {
  r.finished = true;
  if (!r.handle) return;
  const auto& running = Resuming();
  if (std::find(running.begin(), running.end(), r.handle) != running.end()) return;
  r.handle.destroy();
  r.handle = nullptr;
}

bool WaitOver(const Routine::promise_type& p) {
  switch (p.kind) {
    case Routine::WaitKind::None:
      return true;
    case Routine::WaitKind::GameTime:
      return Time::time() + 1e-6 >= p.due;
    case Routine::WaitKind::RealTime:
      return Time::realtimeSinceStartup() + 1e-6 >= p.due;
    case Routine::WaitKind::Frame:
      return Time::frameCount() > p.frame;
    case Routine::WaitKind::Fixed:
      return false;
    case Routine::WaitKind::Until:
      return !p.until || p.until();
  }
  return true;
}

void Compact() {
  if (g_ticking > 0) return;
  auto& l = List();
  l.erase(std::remove_if(l.begin(), l.end(), [](const Running& r) { return r.finished; }), l.end());
}

template <class Pred>
void TickWhere(Pred ready) {
  auto& l = List();
  ++g_ticking;
  const size_t n = l.size();
  for (size_t i = 0; i < n; ++i) {
    if (l[i].finished) continue;
    if (!OwnerLive(l[i])) {
      End(l[i]);
      continue;
    }
    // Resuming may start routines (push_back): work on a copy of the handle, then look it up again.
    // The wait's predicate, or the routine itself, may stop this very routine.
    Routine::Handle h = l[i].handle;
    Resuming().push_back(h);
    if (ready(h.promise())) {
      h.promise().kind = Routine::WaitKind::None;
      h.resume();
    }
    Resuming().pop_back();
    if (h.done() || l[i].finished) End(l[i]);
  }
  --g_ticking;
  Compact();
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(Str("routine ended by an exception: ", e.what()));
  } catch (...) {
    LogError("routine ended by an unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  kind = WaitKind::GameTime;
  due = Time::time() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForRealSeconds w) {
  kind = WaitKind::RealTime;
  due = Time::realtimeSinceStartup() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
  kind = WaitKind::Frame;
  frame = Time::frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitFixed) {
  kind = WaitKind::Fixed;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  kind = WaitKind::Until;
  until = std::move(w.predicate);
  return {};
}

RoutineId StartRoutine(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner || !owner->gameObject() || !owner->gameObject()->IsLive()) {
    LogWarning("StartRoutine: the owner is not active; the routine does not run");
    h.destroy();
    return 0;
  }
  h.resume();  // up to the first wait
  if (h.done()) {
    h.destroy();
    return 0;
  }
  RoutineId id = g_nextId++;
  List().push_back(Running{id, ObjectRef<Behaviour>(owner), h});
  return id;
}

void StopRoutine(RoutineId id) {
  for (auto& r : List())
    if (r.id == id && !r.finished) End(r);
  Compact();
}

void StopAllRoutines(Behaviour* owner) {
  for (auto& r : List())
    if (r.owner.get() == owner && !r.finished) End(r);
  Compact();
}

bool IsRoutineRunning(RoutineId id) {
  for (auto& r : List()) {
    if (r.id != id) continue;
    if (!r.finished && !OwnerLive(r)) End(r);
    return !r.finished;
  }
  return false;
}

void Routines::Tick() {
  TickWhere([](const Routine::promise_type& p) { return WaitOver(p); });
}

void Routines::TickFixed() {
  TickWhere([](const Routine::promise_type& p) { return p.kind == Routine::WaitKind::Fixed; });
}

size_t Routines::RunningCount() {
  size_t n = 0;
  for (auto& r : List()) {
    if (!r.finished && !OwnerLive(r)) End(r);
    n += r.finished ? 0 : 1;
  }
  return n;
}

void Routines::Reset() {
  for (auto& r : List()) End(r);
  if (g_ticking == 0) List().clear();  // during a tick, the tick drops them when it is done
}

}  // namespace eng
