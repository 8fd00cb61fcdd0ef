#pragma once
// FrameLoop::RunFrame is the one place that states what happens in a frame and in which order. Modules
// that the engine core does not know (input, collision, rendering) plug their step in through the
// stage setters; everything else is called directly. Everything runs on this one thread.
#include <functional>

#include "engine/time/Clock.h"

namespace eng {

class FrameLoop {
 public:
  explicit FrameLoop(Clock& clock);

  /// One frame:
  ///  1. input      poll the window's events or the scripted source into this frame's input
  ///  2. fixed      for each 0.02 s of game time passed (at most kMaxFixedSteps): collision sync and
  ///                triggers, behaviours' FixedUpdate, fixed tweens, fixed streams, fixed-step routines
  ///  3. update     behaviours' Start/Update, per-frame streams, due timers, tweens (game and real time)
  ///  4. routines   waits in game or real time, frame waits
  ///  5. late       behaviours' LateUpdate, the late per-frame streams
  ///  6. render     draw (no-op headless), then the deferred destroys
  ///  7. sleep      to the frame cap (real clock only)
  void RunFrame();

  void SetInputStage(std::function<void()> stage) { m_input = std::move(stage); }
  void SetPhysicsStage(std::function<void()> stage) { m_physics = std::move(stage); }
  void SetRenderStage(std::function<void()> stage) { m_render = std::move(stage); }

  Clock& clock() { return m_clock; }
  /// The last frame's work in seconds of the machine's clock: everything but the sleep to the frame cap.
  double lastWorkSeconds() const { return m_lastWorkSeconds; }
  /// Most fixed steps in one frame; a longer stall drops game time rather than spiralling.
  static constexpr int kMaxFixedSteps = 8;
  /// The longest frame delta the game sees (a stall is not replayed as one giant step).
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

 private:
  void AdvanceTime();
  void RunFixedSteps();

  Clock& m_clock;
  double m_lastFrameStart = -1;
  double m_lastScaledDelta = 0;
  double m_lastWorkSeconds = 0;
  std::function<void()> m_input;
  std::function<void()> m_physics;
  std::function<void()> m_render;
};

}  // namespace eng
