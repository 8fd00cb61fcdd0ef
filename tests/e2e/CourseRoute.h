#pragma once
// The course checker's placement of a course's first route, found on its real board before a game starts
// (tests/e2e): what the end-to-end tests put down to clear a course.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CControllerContainer.h"
#include "game/board/CCourseLoader.h"
#include "game/content/LoadHelper.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"
#include "tools/coursecheck/CourseCheck.h"

namespace gamerun {

inline std::vector<Piece> FirstRoute(uint32_t courseId) {
  using namespace mossgrove;
  mtest::ResetEngine();
  std::string error;
  coursecheck::CourseResult result;
  result.id = courseId;
  if (CCourseLoader::UseDataFolder(DataDir(), &error) && CCourseLoader::LoadGlobalTables(&error) &&
      CCourseLoader::SelectCourse(courseId, &error) && CCourseLoader::BuildBoard(&error)) {
    coursecheck::CourseCheck::CheckTables(courseId, result);
    coursecheck::CourseCheck::CheckBoard(result);
  }
  CCourseLoader::DestroyBoard();
  CControllerContainer::Dispose();
  LoadHelper::Reset();
  mtest::ResetEngine();
  EXPECT_TRUE(error.empty()) << error;
  std::vector<Piece> out;
  if (!result.routeReports.empty())
    for (const auto& p : result.routeReports.front().placement) out.push_back({p.node, p.tunnelId, p.rx, p.ry, p.rz});
  return out;
}

}  // namespace gamerun
