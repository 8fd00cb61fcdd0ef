#pragma once
// CStageCourseModel holds the current choice of course: its id, its record and its stage's record, set by
// SetCourse from the home course list, the result screens, the settings' tutorial button and the first
// start. The records are shared with the tables, so they stay valid when a table is loaded again. The
// choice stays until another course is set.
#include <cstdint>
#include <memory>

#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"

namespace mossgrove {

class CStageCourseModel {
 public:
  inline static uint32_t CourseID = 0;
  inline static std::shared_ptr<const CSV::CSVCourse> courseData;
  inline static std::shared_ptr<const CSV::CSVStage> stageData;

  /// Makes the course current: its record and its stage's record. A regular course (TutorialID 0) also
  /// becomes the player record's LastSelectedStage (not saved here). A course or stage missing from the
  /// tables is logged and changes nothing; answers whether the course is now current.
  static bool SetCourse(uint32_t id);
  /// SetCourse of the current course's NextCourse.
  static bool SetNextStage();
  /// Whether a course is current and it is a tutorial course (a non-zero TutorialID).
  static bool IsTutorialCourse() { return courseData && !courseData->IsRegular(); }
  /// The tutorial again from its first row (the home settings' tutorial button): course 1 becomes current
  /// and the game scene loads; its new tutorial controller begins the course's chain when the ready-go count
  /// ends. False (nothing loaded) when the course table has no course 1.
  static bool PlayTutorial();
  static constexpr uint32_t kFirstTutorialCourse = 1;
  /// The stage of a course: its StageID in the course table; 0 when the table has no such course.
  static uint32_t StageOfCourse(uint32_t id);
  /// Forgets the choice (for tests and shutdown).
  static void Reset();
};

}  // namespace mossgrove
