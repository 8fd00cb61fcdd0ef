/*
 * Turns one cleared route into a list of statuses while updating the player's record in place. The
 * guards come first and leave the record untouched; then the apple is settled, then the medals and
 * the stored routes. The order matters: the third-apple test reads the count after this clear's
 * apple, and the all-routes test reads the list after this route has joined it.
 */
#include "game/battle/CClearHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {
namespace {

bool HasMedal(const CourseData& course, eMedal medal) {
  return std::find(course.MedalCollected.begin(), course.MedalCollected.end(), medal) !=
         course.MedalCollected.end();
}

void RemoveNormal(std::vector<eClearStatus>& result) {
  std::erase(result, eClearStatus::Normal);
}

}  // namespace

std::vector<eClearStatus> CClearHandler::Process(const std::vector<uint32_t>& route) {
  std::vector<eClearStatus> result{eClearStatus::Normal};
  const auto& courseTable = CStageCourseModel::courseData;
  Data* data = CPlayerData::Instance()->data.get();
  if (!courseTable || !data) {
    eng::LogError(courseTable ? "ClearHandler: there is no player record"
                              : "ClearHandler: no course is current");
    return result;
  }
  StageData* stage = data->Stages.GetStage(courseTable->StageID);
  CourseData* course = stage ? stage->GetCourse(CStageCourseModel::CourseID) : nullptr;
  // Tested before the missing-entry check, so a tutorial course without a record entry gives
  // [Normal] and logs nothing.
  if (courseTable->TutorialID != 0) return result;
  if (!course) {
    eng::LogError(eng::Str("ClearHandler: the player record has no entry for course ",
                           CStageCourseModel::CourseID, " of stage ", courseTable->StageID));
    return result;
  }
  // A clear always runs over at least the start node; an empty route would be stored as a pattern and
  // count towards the course's route total.
  if (route.empty()) {
    eng::LogError(
        eng::Str("ClearHandler: course ", CStageCourseModel::CourseID, " was cleared with no route"));
    return result;
  }

  // Asked before the route is stored below; afterwards a newly stored route would look like a
  // repeat.
  const bool runBefore = course->ContainsPattern(route);
  if (runBefore) {
    result.push_back(eClearStatus::Exists);
  } else if (course->AppleCollected < kMaxApplePerCourse) {
    data->AddApple(1);
    stage->AppleCollect += 1;
    course->AppleCollected += 1;
  } else {
    result.push_back(eClearStatus::OverApple);
  }

  // With 2 apples, a new route makes 3 and earns Blue. A repeat at 3 without Blue earns it too:
  // [Exists, GetMedal1].
  if (!HasMedal(*course, eMedal::Blue) && course->AppleCollected == 3) {
    RemoveNormal(result);
    course->MedalCollected.push_back(eMedal::Blue);
    result.push_back(eClearStatus::GetMedal1);
  }
  // Length is counted in nodes, start included, so a LongestRoad of 9 needs 9 ids.
  if (!HasMedal(*course, eMedal::Purple) && int64_t(route.size()) == int64_t(courseTable->LongestRoad)) {
    RemoveNormal(result);
    course->MedalCollected.push_back(eMedal::Purple);
    result.push_back(eClearStatus::GetMedal2);
  }
  if (runBefore) return result;

  if (course->Pattern.size() < kMaxPatternPerCourse) course->Pattern.push_back(Pattern{route});

  if (HasMedal(*course, eMedal::Red)) return result;
  // With MaxPattern 4 and 3 routes stored, a new route makes 4 and earns Red.
  if (int64_t(course->Pattern.size()) == int64_t(courseTable->MaxPattern)) {
    RemoveNormal(result);
    course->MedalCollected.push_back(eMedal::Red);
    result.push_back(eClearStatus::GetMedal3);
  }
  return result;
}

}  // namespace mossgrove
