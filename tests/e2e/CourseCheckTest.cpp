// The course checker's verdicts on courses of the test's own, built with the real templates: table faults,
// a course that cannot be solved, numbers in the course table that differ from what it finds, and the cap
// of 45 routes.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/CSVCourse.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVTunnel.h"
#include "tests/game/board/BoardFixtures.h"
#include "tools/coursecheck/CourseCheck.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

coursecheck::CourseResult Check(const BoardScene::CustomCourse& c) {
  BoardScene s(c, NoTray());
  coursecheck::CourseResult r;
  EXPECT_EQ(s.error(), "");
  coursecheck::CourseCheck::CheckTables(900, r);
  coursecheck::CourseCheck::CheckBoard(r);
  coursecheck::CourseCheck::CheckHeights(r);
  coursecheck::CourseCheck::CompareWithTable(r);
  return r;
}

bool Says(const coursecheck::CourseResult& r, const std::string& text) {
  return std::any_of(r.problems.begin(), r.problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

std::string CourseRow(uint32_t start, const std::string& dir, uint32_t end, int longest, int patterns,
                      int moveStyle = 0) {
  std::string row = Course(900, start, dir, end, moveStyle);
  row = row.substr(0, row.rfind("\t0\t0")) + "\t" + std::to_string(longest) + "\t" + std::to_string(patterns);
  return row;
}

// Two rows of three: 1 2 3 / 4 5 6, start 1 going +x, goal 6.
const std::string kNodes = Nodes({{1, 0, 0, 0, {}},
                                  {2, 1, 0, 0, {1}},
                                  {3, 2, 0, 0, {2}},
                                  {4, 0, 0, 1, {1}},
                                  {5, 1, 0, 1, {4, 2}},
                                  {6, 2, 0, 1, {5, 3}}});
const std::string kTray = Tunnels({{1, "Straight", 2}, {2, "Corner", 3}});

}  // namespace

TEST(CourseCheck, ACourseWhoseNumbersAreRightPasses) {
  // The routes of this board with two straights and three corners: 1-2-3-6, 1-2-5-6 and 1-4-5-6.
  auto r = Check({CourseRow(1, "1~0~0", 6, 4, 3), kNodes, kTray});
  EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front());
  EXPECT_TRUE(r.solvable);
  EXPECT_EQ(r.longest, 4);
  EXPECT_EQ(r.routes, 3);
  ASSERT_EQ(r.routeReports.size(), 3u);
  for (const auto& route : r.routeReports) {
    EXPECT_EQ(route.nodes.front(), 1u);
    EXPECT_EQ(route.nodes.back(), 6u);
    EXPECT_EQ(route.placement.size(), route.nodes.size());
  }
}

TEST(CourseCheck, WrongNumbersAndTheRouteCapFail) {
  auto r = Check({CourseRow(1, "1~0~0", 6, 5, 3), kNodes, kTray});
  EXPECT_TRUE(Says(r, "LongestRoad is 5"));
  r = Check({CourseRow(1, "1~0~0", 6, 4, 46), kNodes, kTray});
  EXPECT_TRUE(Says(r, "MaxPattern is 46"));
  EXPECT_TRUE(Says(r, "above 45"));
}

TEST(CourseCheck, ACourseThatCannotBeSolvedFails) {
  // Only straights: the goal around the corner cannot be reached.
  auto r = Check({CourseRow(1, "1~0~0", 6, 0, 0), kNodes, Tunnels({{1, "Straight", 6}})});
  EXPECT_FALSE(r.solvable);
  EXPECT_TRUE(Says(r, "cannot be solved"));
}

TEST(CourseCheck, TableFaultsAreNamed) {
  // Node 2 names 9 (no node) and itself; node 1 names the later node 3, which does not name it back; the
  // start direction points away from every neighbour.
  const std::string nodes = Nodes({{1, 0, 0, 0, {3}}, {2, 1, 0, 0, {1, 9, 2}}, {3, 2, 0, 0, {2}}});
  auto r = Check({CourseRow(1, "0~0~1", 7, 0, 0), nodes, kTray});
  EXPECT_TRUE(Says(r, "no node of the course"));
  EXPECT_TRUE(Says(r, "to itself"));
  EXPECT_TRUE(Says(r, "does not list it back"));
  EXPECT_TRUE(Says(r, "end node 7 is not in its node table"));
  EXPECT_TRUE(Says(r, "does not point at a neighbour"));
}

// Two heights: 1 2 on the ground, 3 4 one step above, 5 on the ground under 4. The ball climbs at 2 or
// at 5; either way the route is walked by the board's own casts through the up and down corners.
TEST(CourseCheck, RoutesClimbThroughUpAndDownCorners) {
  const std::string nodes = Nodes(
      {{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 1, 1, 0, {2}}, {4, 2, 1, 0, {3}}, {5, 2, 0, 0, {2, 4}}});
  const std::string tray = Tunnels({{1, "Straight", 2}, {2, "CornerUp", 1}, {3, "CornerDown", 1}});
  auto r = Check({CourseRow(1, "1~0~0", 4, 4, 2), nodes, tray});
  EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems.front());
  EXPECT_EQ(r.heights, 2);
  EXPECT_EQ(r.climbs, 1);
  ASSERT_EQ(r.routeReports.size(), 2u);
  EXPECT_EQ(r.routeReports[0].nodes, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(r.routeReports[1].nodes, (std::vector<uint32_t>{1, 2, 5, 4}));
  // Without the two corners nothing turns upward: only straights cannot leave the ground and come back.
  r = Check({CourseRow(1, "1~0~0", 4, 0, 0), nodes, Tunnels({{1, "Straight", 4}})});
  EXPECT_FALSE(r.solvable);
}

TEST(CourseCheck, HeightFaultsAreNamed) {
  // A route over a slanting link (2 to 3 climbs while it moves along x) is refused.
  const std::string slanting = Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 2, 1, 0, {2}}});
  BoardScene s({CourseRow(1, "1~0~0", 3, 3, 1), slanting, kTray}, NoTray());
  ASSERT_EQ(s.error(), "");
  coursecheck::CourseResult r;
  r.routeReports.push_back({{1, 2, 3}, {}});
  coursecheck::CourseCheck::CheckHeights(r);
  EXPECT_TRUE(Says(r, "link 2-3, which slants"));
  EXPECT_EQ(r.heights, 2);

  // SameHeight keeps pieces on their height only where the heights lie two grid steps apart or more.
  struct Case {
    int upper;
    bool noted;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    const std::string levels = Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 1, c.upper, 0, {2}}});
    BoardScene level({CourseRow(1, "1~0~0", 3, 0, 0, 1), levels, kTray}, NoTray());
    ASSERT_EQ(level.error(), "");
    coursecheck::CourseResult lr;
    coursecheck::CourseCheck::CheckHeights(lr);
    const bool noted = std::any_of(lr.notes.begin(), lr.notes.end(), [](const std::string& n) {
      return n.find("SameHeight lets pieces slide") != std::string::npos;
    });
    EXPECT_EQ(noted, c.noted) << "upper level " << c.upper;
  }
}
