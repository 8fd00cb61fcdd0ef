#include "engine/time/Clock.h"

#include <chrono>
#include <thread>

namespace eng {
namespace {
long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

RealClock::RealClock() : m_startNs(NowNs()) {}

double RealClock::Now() const {
  return static_cast<double>(NowNs() - m_startNs) * 1e-9;
}

void RealClock::SleepUntil(double t) {
  double left = t - Now();
  if (left <= 0) return;
  // One sleep: a spin to the exact microsecond would burn a core for a frame time nobody sees.
  std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace eng
