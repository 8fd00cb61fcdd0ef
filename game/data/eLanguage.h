#pragma once
// The display language of every text the game sets; stored in the player record as its number.
#include <cstdint>

namespace mossgrove {

enum class eLanguage : int32_t { English = 0, Japanese = 1 };

}  // namespace mossgrove
