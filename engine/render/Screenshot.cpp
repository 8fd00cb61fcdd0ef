/*
 * Keeps one process-wide queue of pictures sorted by time and empties it as game time passes.
 * Schedule fills the queue, DueNow compares its head with the clock, and Deliver writes the head
 * and moves on, or Fail gives up on it. A failure is final: DueNow then answers false until the
 * next Schedule or Reset replaces the state.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/PngCodec.h"
#include "engine/time/Application.h"

namespace eng {
namespace {
struct Shot {
  std::string path;
  double at = 0;
};
struct State {
  std::vector<Shot> shots;  // by time; next is the one due next
  size_t next = 0;
  bool scheduled = false;
  bool failed = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

std::string Screenshot::PathAt(const std::string& path, double atGameSeconds) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, atGameSeconds);
  const std::string stamp = "-" + std::string(buf, r.ptr) + "s";
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // With no slash, npos + 1 wraps to 0, so the last test also catches a bare ".png": a leading dot
  // is part of the name, not an extension. "out.d/shot" has its dot before the slash and becomes
  // "out.d/shot-10s".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    return path + stamp;
  return path.substr(0, dot) + stamp + path.substr(dot);
}

void Screenshot::Schedule(std::string path, double atGameSeconds) {
  Schedule(std::move(path), std::vector<double>{atGameSeconds});
}

void Screenshot::Schedule(std::string path, std::vector<double> atGameSeconds) {
  State& s = S();
  s = State{};
  if (path.empty() || atGameSeconds.empty()) return;
  // Clamping comes before the sort and unique so that negatives merge with 0: {5, -1, 0, 5}
  // becomes {0, 5}.
  for (double& t : atGameSeconds) t = t < 0 ? 0 : t;
  std::sort(atGameSeconds.begin(), atGameSeconds.end());
  atGameSeconds.erase(std::unique(atGameSeconds.begin(), atGameSeconds.end()), atGameSeconds.end());
  for (double t : atGameSeconds) s.shots.push_back({atGameSeconds.size() == 1 ? path : PathAt(path, t), t});
  s.scheduled = true;
}

bool Screenshot::scheduled() {
  return S().scheduled;
}
bool Screenshot::written() {
  return S().scheduled && S().next == S().shots.size();
}
bool Screenshot::failed() {
  return S().failed;
}
const std::string& Screenshot::path() {
  static const std::string none;
  const State& s = S();
  return s.shots.empty() ? none : s.shots[std::min(s.next, s.shots.size() - 1)].path;
}
void Screenshot::Reset() {
  S() = State{};
}

bool Screenshot::DueNow() {
  const State& s = S();
  // The same allowance as the program's --seconds end, so a picture at the last second is still taken.
  return s.scheduled && !s.failed && s.next < s.shots.size() && Time::time() + 1e-6 >= s.shots[s.next].at;
}

void Screenshot::Deliver(const uint8_t* rgba, int width, int height) {
  State& s = S();
  // Every picture due by now is of this frame.
  while (DueNow()) {
    const Shot& shot = s.shots[s.next];
    if (!PngCodec::WriteFile(shot.path, width, height, rgba)) {
      s.failed = true;
      break;
    }
    ++s.next;
    LogInfo(Str("Screenshot: wrote ", shot.path, " (", width, "x", height, ") at ", Time::time(), " s"));
  }
  if (s.failed || s.next == s.shots.size()) Application::Quit();
}

void Screenshot::Fail(const std::string& why) {
  State& s = S();
  // Calls before the due time are ignored, so this may be called every frame; after the first
  // failure DueNow is false and the log is not repeated.
  if (!DueNow()) return;
  s.failed = true;
  LogError(Str("Screenshot: ", s.shots[s.next].path, " not taken: ", why));
  Application::Quit();
}

}  // namespace eng
