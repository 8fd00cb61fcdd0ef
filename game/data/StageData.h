#pragma once
// The player's progress in one stage: the apples won in its courses and one CourseData per course
// (position n - 1 for course 10 x S + n). Part of CStageListData.
#include <cstdint>
#include <vector>

#include "game/data/CourseData.h"

namespace mossgrove {

class StageData {
 public:
  static constexpr int kCourseCount = 6;

  int32_t AppleCollect = 0;
  std::vector<CourseData> Course;

  /// AppleCollect 0 and six empty courses.
  void CreateFirst();
  /// The course at position courseID mod 10 - 1; null when the record holds no such position.
  CourseData* GetCourse(uint32_t courseID);
  const CourseData* GetCourse(uint32_t courseID) const;
  friend bool operator==(const StageData&, const StageData&) = default;
};

}  // namespace mossgrove
