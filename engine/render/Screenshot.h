#pragma once
// Screenshot writes a PNG of the window's frame at a given game time and then ends the program through
// Application::Quit, for `--screenshot FILE --screenshot-at SECONDS`. The program schedules it once at
// start; the renderer checks it after every drawn frame. Headless runs cannot take one: the request
// fails (logged) at its time and the program still ends, with failed() true so it can exit non-zero.
#include <string>

namespace eng {

class Screenshot {
 public:
  /// Takes the first frame drawn at or after `atGameSeconds` of game time (Time::time()).
  static void Schedule(std::string path, double atGameSeconds);
  static bool scheduled();
  /// True once the file was written.
  static bool written();
  /// True when the screenshot could not be taken or written.
  static bool failed();
  static const std::string& path();
  /// Forgets any schedule (tests).
  static void Reset();

  /// Called by the renderer after each frame: is a capture due now?
  static bool DueNow();
  /// Called by the renderer with the frame; writes it and asks the application to end.
  static void Deliver(const uint8_t* rgba, int width, int height);
  /// Called when the due frame cannot be captured (headless).
  static void Fail(const std::string& why);
};

}  // namespace eng
