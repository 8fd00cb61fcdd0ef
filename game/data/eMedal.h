#pragma once
// The three medals of a course, stored in the player record as numbers: Blue for the course's third apple,
// Purple for a run as long as the course's longest road, Red for every route found.
#include <cstdint>

namespace mossgrove {

enum class eMedal : int32_t { Blue = 0, Purple = 1, Red = 2 };

}  // namespace mossgrove
