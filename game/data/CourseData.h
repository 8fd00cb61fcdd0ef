#pragma once
// The player's progress on one course: the routes found (at most 45 are stored), the apples won there (at
// most 45) and the medals earned (each at most once). Part of StageData.
#include <cstdint>
#include <vector>

#include "game/data/Pattern.h"
#include "game/data/eMedal.h"

namespace mossgrove {

class CourseData {
 public:
  std::vector<mossgrove::Pattern> Pattern;
  int32_t AppleCollected = 0;
  std::vector<eMedal> MedalCollected;

  /// True when one of the stored routes equals the path.
  bool ContainsPattern(const std::vector<uint32_t>& path) const;
  friend bool operator==(const CourseData&, const CourseData&) = default;
};

}  // namespace mossgrove
