/*
 * Keeps one shared choice of course in three static fields that change together. SetNextStage and
 * PlayTutorial both go through SetCourse, so both table lookups must succeed before any field is
 * written. PlayTutorial asks for the game scene only after that.
 */
#include "game/data/CStageCourseModel.h"

#include "engine/core/Log.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {
// Pairs the reset function with a test that holds when all three fields are empty again.
const GameStatic kCourseModel{"CStageCourseModel::CourseID", &CStageCourseModel::Reset, [] {
                                return CStageCourseModel::CourseID == 0 && !CStageCourseModel::courseData &&
                                       !CStageCourseModel::stageData;
                              }};
}  // namespace

uint32_t CStageCourseModel::StageOfCourse(uint32_t id) {
  auto course = CSV::CSVCourse::Get(id);
  return course ? course->StageID : 0;
}

bool CStageCourseModel::SetCourse(uint32_t id) {
  auto course = CSV::CSVCourse::Get(id);
  if (!course) {
    eng::LogError(eng::Str("SetCourse: the course table has no course ", id));
    return false;
  }
  auto stage = CSV::CSVStage::Get(course->StageID);
  if (!stage) {
    eng::LogError(eng::Str("SetCourse: course ", id, " names stage ", course->StageID,
                           ", which the stage table lacks"));
    return false;
  }
  // Nothing is written above this point, so a failed lookup leaves the earlier choice whole.
  CourseID = id;
  courseData = std::move(course);
  stageData = std::move(stage);
  if (courseData->TutorialID == 0) {
    // Without a player record the course is still set, but the stage is not remembered.
    if (Data* record = CPlayerData::Instance()->data.get()) record->LastSelectedStage = courseData->StageID;
  }
  return true;
}

bool CStageCourseModel::SetNextStage() {
  if (!courseData) {
    eng::LogError("SetNextStage: no course is set");
    return false;
  }
  return SetCourse(courseData->NextCourse);
}

void CStageCourseModel::Reset() {
  CourseID = 0;
  courseData.reset();
  stageData.reset();
}

bool CStageCourseModel::PlayTutorial() {
  if (!SetCourse(kFirstTutorialCourse)) return false;
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
  return true;
}

}  // namespace mossgrove
