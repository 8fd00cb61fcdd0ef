#pragma once
// Screenshot writes PNGs of the window's frame at given game times and, after the last, ends the program
// through Application::Quit, for `--screenshot FILE --screenshot-at SECONDS[,SECONDS...]`. One time writes
// FILE itself; several write one file each, named by PathAt ("shot.png" at 2.5 s is "shot-2.5s.png").
// The program schedules it once at start; the renderer checks it after every drawn frame. Headless runs
// cannot take one: the request fails (logged) at its time and the program still ends, with failed() true so
// it can exit non-zero.
#include <string>
#include <vector>

namespace eng {

class Screenshot {
 public:
  /// Takes the first frame drawn at or after `atGameSeconds` of game time (Time::time()).
  static void Schedule(std::string path, double atGameSeconds);
  /// One picture at each of the times (repeats taken once), each named by PathAt; a single time keeps
  /// `path` as it is.
  static void Schedule(std::string path, std::vector<double> atGameSeconds);
  /// `path` with "-<seconds>s" put before its extension: ("shot.png", 2.5) is "shot-2.5s.png", 10 is
  /// "shot-10s.png" (the shortest form of the number).
  static std::string PathAt(const std::string& path, double atGameSeconds);
  static bool scheduled();
  /// True once every scheduled file was written.
  static bool written();
  /// True when the screenshot could not be taken or written.
  static bool failed();
  /// The file due next (the last one once all are written).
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
