#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/time/Application.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {

FrameLoop::FrameLoop(Clock& clock) : m_clock(clock) {}

void FrameLoop::AdvanceTime() {
  const double frame = 1.0 / Application::targetFrameRate();
  m_clock.BeginFrame(frame);
  double now = m_clock.Now();
  double real = m_lastFrameStart < 0 ? (m_clock.IsSimulated() ? frame : 0.0) : now - m_lastFrameStart;
  m_lastFrameStart = now;
  // Clocks accumulate in double so that 30 frames of 1/30 s are exactly one second of game time.
  double unscaled = std::clamp(real, 0.0, static_cast<double>(kMaxDeltaTime));
  double scaled = unscaled * Time::s_timeScale;

  Time::s_frameCount += 1;
  Time::s_realtime = now;
  Time::s_unscaledDeltaTime = static_cast<float>(unscaled);
  Time::s_unscaledTime += unscaled;
  Time::s_deltaTime = static_cast<float>(scaled);
  Time::s_time += scaled;
  m_lastScaledDelta = scaled;
}

void FrameLoop::RunFixedSteps() {
  const double step = Time::s_fixedDeltaTime;
  int steps = 0;
  while (Time::s_fixedTime + step <= Time::s_time + 1e-7) {
    if (steps == kMaxFixedSteps) {
      Time::s_fixedTime = Time::s_time;  // drop the rest of a stall
      break;
    }
    ++steps;
    Time::s_fixedTime += step;
    Time::s_inFixed = true;
    if (m_physics) m_physics();
    Behaviour::RunFixedUpdate();
    tween::Step(TweenUpdate::Fixed, Time::s_fixedDeltaTime);
    rx::Scheduler::FireFixedUpdate();
    Routines::TickFixed();
    Time::s_inFixed = false;
  }
}

void FrameLoop::RunFrame() {
  const auto workStart = std::chrono::steady_clock::now();
  AdvanceTime();
  const double frameStart = m_lastFrameStart;

  // 1. Input.
  if (m_input) m_input();

  const bool paused = !Application::runInBackground() && !Application::isFocused();
  if (!paused) {
    // 2. Fixed steps.
    RunFixedSteps();
    // 3. Update.
    Behaviour::RunUpdate();
    rx::Scheduler::FireUpdate();
    rx::Scheduler::TickTimers();
    tween::Step(TweenUpdate::Normal, Time::deltaTime());
    tween::Step(TweenUpdate::Real, Time::unscaledDeltaTime());
    // 4. Routines.
    Routines::Tick();
    // 5. Late update.
    Behaviour::RunLateUpdate();
    rx::Scheduler::FireLateUpdate();
  } else {
    // A paused game does not advance its clocks: take back this frame's game time.
    Time::s_time -= m_lastScaledDelta;
    Time::s_fixedTime = std::min(Time::s_fixedTime, Time::s_time);
    Time::s_deltaTime = 0;
  }

  // 6. Render, then the deferred destroys. A paused game still renders: the picture is the same, so the
  // renderer shows it again only when the window asks to be repainted (uncovered, resized).
  if (m_render) m_render();
  DestroyQueue::Flush(Time::time());

  m_lastWorkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count();
  // 7. Sleep to the frame cap.
  if (!m_clock.IsSimulated()) m_clock.SleepUntil(frameStart + 1.0 / Application::targetFrameRate());
}

}  // namespace eng
