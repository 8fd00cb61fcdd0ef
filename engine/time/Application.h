#pragma once
// Process-wide run settings that scripts change (frame rate cap, running in the background) and the
// window reports (focus, quit). The frame loop reads them every frame.
namespace eng {

class Application {
 public:
  /// The cap every frame runs under from the very first one, until a script sets its own.
  static constexpr int kDefaultFrameRate = 30;
  /// The frame rate cap in frames per second; always above 0: no frame ever runs uncapped.
  static int targetFrameRate() { return s_targetFrameRate; }
  /// Caps the frame rate (frames per second); 0 or less puts the default cap back.
  static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps > 0 ? fps : kDefaultFrameRate; }
  static bool runInBackground() { return s_runInBackground; }
  /// When false, a window without focus stops the game's frames (input is still read).
  static void SetRunInBackground(bool run) { s_runInBackground = run; }
  static bool isFocused() { return s_focused; }
  static void SetFocused(bool focused) { s_focused = focused; }
  /// Asks the program to end through its normal application end after this frame.
  static void Quit() { s_quitRequested = true; }
  static bool quitRequested() { return s_quitRequested; }
  static bool isHeadless() { return s_headless; }
  static void SetHeadless(bool headless) { s_headless = headless; }
  /// Game time moves exactly one frame per frame and never waits for the wall clock (a headless run, or a
  /// window on --fixed-step): loads are let finish each tick so such a run goes the same way everywhere.
  static bool stepsFrames() { return s_headless || s_stepsFrames; }
  static void SetStepsFrames(bool steps) { s_stepsFrames = steps; }
  /// Back to the start values (a new run, tests).
  static void Reset() {
    s_targetFrameRate = kDefaultFrameRate;
    s_runInBackground = true;
    s_focused = true;
    s_quitRequested = false;
    s_stepsFrames = false;
  }

 private:
  static inline int s_targetFrameRate = kDefaultFrameRate;
  static inline bool s_runInBackground = true;
  static inline bool s_focused = true;
  static inline bool s_quitRequested = false;
  static inline bool s_headless = false;
  static inline bool s_stepsFrames = false;
};

}  // namespace eng
