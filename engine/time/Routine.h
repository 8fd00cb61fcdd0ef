#pragma once
// Routines are functions that run across frames (C++20 coroutines). A behaviour starts one with
// StartRoutine; the routine runs at once up to its first wait, then resumes in the frame loop's routine
// step when its wait is over. It ends when it returns, when stopped, or when its owner is destroyed or
// its object stops being live.
//
//   eng::Routine Blink() { while (true) { Toggle(); co_await eng::WaitForRealSeconds{0.5f}; } }
//   eng::StartRoutine(this, Blink());
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

class Behaviour;

/// Waits this many seconds of game time (follows the time scale).
struct WaitForSeconds {
  float seconds;
};
/// Waits this many seconds of real time (ignores the time scale).
struct WaitForRealSeconds {
  float seconds;
};
/// Waits until the next frame's routine step.
struct WaitFrame {};
/// Waits until the end of the next fixed step.
struct WaitFixed {};
/// Waits until the predicate is true (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine {
 public:
  enum class WaitKind { None, GameTime, RealTime, Frame, Fixed, Until };
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double due = 0;
    long frame = 0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForRealSeconds w);
    std::suspend_always await_transform(WaitFrame);
    std::suspend_always await_transform(WaitFixed);
    std::suspend_always await_transform(WaitUntil w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }
  /// Hands the coroutine over (to the scheduler).
  Handle Release() {
    Handle h = m_handle;
    m_handle = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : m_handle(h) {}
  Handle m_handle;
};

/// Identifies a started routine for StopRoutine; 0 is none.
using RoutineId = uint64_t;

/// Starts a routine owned by `owner`: it runs now up to its first wait. Returns 0 when it finished at once
/// or the owner is not live.
RoutineId StartRoutine(Behaviour* owner, Routine routine);
/// Ends a routine. A routine stopped while it runs (it stopped itself, or all of its owner's routines)
/// runs on to its next wait and never resumes.
void StopRoutine(RoutineId id);
void StopAllRoutines(Behaviour* owner);
bool IsRoutineRunning(RoutineId id);

class Routines {
 public:
  /// Resumes every routine whose wait is over (not fixed-step waits). Frame loop only.
  static void Tick();
  /// Resumes the routines waiting for a fixed step. Frame loop only.
  static void TickFixed();
  static size_t RunningCount();
  /// Ends every routine (a new run, tests).
  static void Reset();
};

}  // namespace eng
