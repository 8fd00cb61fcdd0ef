#include "game/data/StageData.h"

namespace mossgrove {

void StageData::CreateFirst() {
  AppleCollect = 0;
  Course.assign(kCourseCount, CourseData{});
}

CourseData* StageData::GetCourse(uint32_t courseID) {
  return const_cast<CourseData*>(static_cast<const StageData*>(this)->GetCourse(courseID));
}

const CourseData* StageData::GetCourse(uint32_t courseID) const {
  // A stored record may hold fewer courses than the tables have; the place is checked, not assumed.
  const uint32_t place = courseID % 10;
  if (place == 0 || place > Course.size()) return nullptr;
  return &Course[place - 1];
}

}  // namespace mossgrove
