#pragma once
// The frame's time values, as the platform's scripts read them. The frame loop (engine/time) advances
// them once per frame and around each fixed step; everything else only reads them.
namespace eng {

class Time {
 public:
  /// Game seconds of this frame (scaled); inside a fixed step, the fixed step.
  static float deltaTime() { return s_inFixed ? s_fixedDeltaTime : s_deltaTime; }
  /// Real seconds of this frame (not scaled).
  static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
  /// Game seconds since start (scaled); inside a fixed step, the fixed clock.
  static double time() { return s_inFixed ? s_fixedTime : s_time; }
  /// Real seconds since start, from the clock (not scaled, not capped).
  static double realtimeSinceStartup() { return s_realtime; }
  static double unscaledTime() { return s_unscaledTime; }
  static float timeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
  static float fixedDeltaTime() { return s_fixedDeltaTime; }
  static double fixedTime() { return s_fixedTime; }
  static long frameCount() { return s_frameCount; }
  static bool inFixedTimeStep() { return s_inFixed; }

  /// Back to the start values (tests and a new run).
  static void Reset();

 private:
  friend class FrameLoop;
  static inline float s_deltaTime = 0;
  static inline float s_unscaledDeltaTime = 0;
  static inline double s_time = 0;
  static inline double s_unscaledTime = 0;
  static inline double s_realtime = 0;
  static inline float s_timeScale = 1;
  static inline float s_fixedDeltaTime = 0.02f;
  static inline double s_fixedTime = 0;
  static inline long s_frameCount = 0;
  static inline bool s_inFixed = false;
};

inline void Time::Reset() {
  s_deltaTime = s_unscaledDeltaTime = 0;
  s_time = s_unscaledTime = s_realtime = s_fixedTime = 0;
  s_timeScale = 1;
  s_frameCount = 0;
  s_inFixed = false;
}

}  // namespace eng
