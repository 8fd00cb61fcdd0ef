#pragma once
// The player's progress in every stage: one StageData per stage, position S - 1 for stage S. Part of the
// player record (Data::Stages).
#include <cstdint>
#include <vector>

#include "game/data/StageData.h"

namespace mossgrove {

class CStageListData {
 public:
  static constexpr int kStageCount = 6;

  std::vector<StageData> Stage;

  /// The stage at position stageID - 1; null when the record holds no such position.
  StageData* GetStage(uint32_t stageID);
  const StageData* GetStage(uint32_t stageID) const;
  /// The course's record through its stage (id / 10) and place (id mod 10); null when either is missing.
  CourseData* GetCourse(uint32_t courseID);
  friend bool operator==(const CStageListData&, const CStageListData&) = default;
};

}  // namespace mossgrove
