#pragma once
// The course checker's routes of a course, found on its real board before a game starts (tests/e2e): what
// the end-to-end tests put down to clear a course.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/board/CCourseLoader.h"
#include "game/util/GameState.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"
#include "tools/coursecheck/CourseCheck.h"

namespace gamerun {

/// Every route the checker finds on a course's real board (kept per course for the test program's life).
inline std::vector<coursecheck::RouteReport> Routes(uint32_t courseId) {
  using namespace mossgrove;
  static std::map<uint32_t, std::vector<coursecheck::RouteReport>> cache;
  if (auto it = cache.find(courseId); it != cache.end()) return it->second;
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
  ResetGameState();
  mtest::ResetEngine();
  EXPECT_TRUE(error.empty()) << error;
  cache[courseId] = result.routeReports;
  return result.routeReports;
}

/// A route's placement as the pieces the harness puts down.
inline std::vector<Piece> Placement(const coursecheck::RouteReport& route) {
  std::vector<Piece> out;
  for (const auto& p : route.placement) out.push_back({p.node, p.tunnelId, p.rx, p.ry, p.rz});
  return out;
}

/// The placement of the first route, or none when the checker found no route.
inline std::vector<Piece> FirstRoute(uint32_t courseId) {
  const std::vector<coursecheck::RouteReport> routes = Routes(courseId);
  return routes.empty() ? std::vector<Piece>{} : Placement(routes.front());
}

}  // namespace gamerun
