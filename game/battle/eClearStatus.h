#pragma once
// What a clear earned, as the clear rating reports it and the clear screen shows it: a plain clear, each
// of the three medals, a route run before, or a new route on a course whose apples are all given out.
#include <cstdint>

namespace mossgrove {

enum class eClearStatus : int32_t {
  Normal = 0,
  GetMedal1 = 1,  // Blue earned
  GetMedal2 = 2,  // Purple earned
  GetMedal3 = 3,  // Red earned
  Exists = 4,     // the route had been run before
  OverApple = 5,  // a new route, but the course has given all its apples
};

}  // namespace mossgrove
