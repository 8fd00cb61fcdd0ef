#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/PngCodec.h"
#include "engine/time/Application.h"

namespace eng {
namespace {
struct State {
  std::string path;
  double at = 0;
  bool scheduled = false;
  bool written = false;
  bool failed = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Screenshot::Schedule(std::string path, double atGameSeconds) {
  State& s = S();
  s = State{};
  s.path = std::move(path);
  s.at = atGameSeconds < 0 ? 0 : atGameSeconds;
  s.scheduled = !s.path.empty();
}

bool Screenshot::scheduled() { return S().scheduled; }
bool Screenshot::written() { return S().written; }
bool Screenshot::failed() { return S().failed; }
const std::string& Screenshot::path() { return S().path; }
void Screenshot::Reset() { S() = State{}; }

bool Screenshot::DueNow() {
  const State& s = S();
  return s.scheduled && !s.written && !s.failed && Time::time() + 1e-9 >= s.at;
}

void Screenshot::Deliver(const uint8_t* rgba, int width, int height) {
  State& s = S();
  if (!s.scheduled || s.written || s.failed) return;
  if (PngCodec::WriteFile(s.path, width, height, rgba)) {
    s.written = true;
    LogInfo(Str("Screenshot: wrote ", s.path, " (", width, "x", height, ") at ", Time::time(), " s"));
  } else {
    s.failed = true;
  }
  Application::Quit();
}

void Screenshot::Fail(const std::string& why) {
  State& s = S();
  if (!s.scheduled || s.written || s.failed) return;
  s.failed = true;
  LogError(Str("Screenshot: ", s.path, " not taken: ", why));
  Application::Quit();
}

}  // namespace eng
