/*
 * Looks for a route among the stored ones by linear scan, stopping at the first match.
 */
#include "game/data/CourseData.h"

#include <algorithm>

namespace mossgrove {

bool CourseData::ContainsPattern(const std::vector<uint32_t>& path) const {
  return std::any_of(Pattern.begin(), Pattern.end(),
                     [&](const mossgrove::Pattern& p) { return p.ContainsPattern(path); });
}

}  // namespace mossgrove
