#pragma once
// Streams driven by the frame loop: one-shot timers in game or real time, and per-frame streams. A timer
// fires once, in the update step of the first frame whose clock has reached its due time; disposing it
// before then means it never fires (so a timer kept in a cleared group never fires).
#include "engine/rx/Observable.h"

namespace eng::rx {

enum class TimeKind {
  Game,  // scaled game time: follows the time scale
  Real,  // real time since start: ignores the time scale
};

/// Fires once after `seconds` (measured from the moment of subscribing), then ends.
Observable<Unit> Timer(float seconds, TimeKind kind = TimeKind::Game);
/// Fires every `seconds` until disposed.
Observable<Unit> Interval(float seconds, TimeKind kind = TimeKind::Game);
/// Fires once in the update step of the next frame.
Observable<Unit> NextFrame();
/// Fires every frame in the update step, after the behaviours' Update; the value is the frame count.
Observable<long> EveryUpdate();
/// Fires every frame after all per-frame updates and routines.
Observable<long> EveryLateUpdate();
/// Fires in every fixed step (0.02 s of game time).
Observable<long> EveryFixedUpdate();

/// The frame loop's side. Not for game code.
class Scheduler {
 public:
  /// Fires every timer that is due, in due order (timers added meanwhile wait for the next tick).
  static void TickTimers();
  static void FireUpdate();
  static void FireLateUpdate();
  static void FireFixedUpdate();
  /// Drops every timer and subscriber (a new run, tests).
  static void Reset();
  static size_t PendingTimers();
};

}  // namespace eng::rx
