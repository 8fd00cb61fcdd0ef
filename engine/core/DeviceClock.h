#pragma once
// DeviceClock is the device's date and time as the game reads it (seconds since 1970, like std::time).
// Normally the system's. A headless run on the simulated clock sets a start instead: the device clock then
// reads the start plus the game's unscaled seconds since the run began, so it moves with the simulated
// frames (half an hour of play is half an hour on the device clock however fast the run goes) and a replay
// that starts it where its recording did writes the same dates. Main thread only.
#include <cmath>
#include <ctime>
#include <optional>

#include "engine/core/Time.h"

namespace eng {

class DeviceClock {
 public:
  static std::time_t Now() {
    if (!s_start) return std::time(nullptr);
    return *s_start + static_cast<std::time_t>(std::floor(Time::unscaledTime()));
  }
  /// From now on the clock is simulated from `start` (seconds since 1970).
  static void StartAt(std::time_t start) { s_start = start; }
  /// Back to the system clock (tests; a run that ends).
  static void UseSystem() { s_start.reset(); }
  /// The start of a simulated clock; none while it is the system's.
  static std::optional<std::time_t> start() { return s_start; }

 private:
  static inline std::optional<std::time_t> s_start;
};

}  // namespace eng
