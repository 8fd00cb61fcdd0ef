/*
 * Maps one-based stage ids and two-part course ids to entries of the stage list.
 */
#include "game/data/CStageListData.h"

namespace mossgrove {

StageData* CStageListData::GetStage(uint32_t stageID) {
  return const_cast<StageData*>(static_cast<const CStageListData*>(this)->GetStage(stageID));
}

const StageData* CStageListData::GetStage(uint32_t stageID) const {
  // Zero is refused first because 0 - 1 would wrap.
  if (stageID == 0 || stageID > Stage.size()) return nullptr;
  return &Stage[stageID - 1];
}

CourseData* CStageListData::GetCourse(uint32_t courseID) {
  // Course 23 gives stage 2.
  StageData* stage = GetStage(courseID / 10);
  return stage ? stage->GetCourse(courseID) : nullptr;
}

}  // namespace mossgrove
