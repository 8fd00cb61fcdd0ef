#pragma once
// CourseCheck proves one course on its real board: it checks the course's tables, derives what each tray
// kind opens in every orientation on every node with the game's own line casts (a piece alone on a node,
// IsHasWayTo toward each neighbour, and the ball's start cast on the start node), enumerates every route
// the rules allow with the tray's kinds and amounts (CRouteSearch), and replays each route's placement on
// the board to confirm that the game's GetPath walks exactly that route. The board must have been built
// for the course (CCourseLoader) before Run.
#include <cstdint>
#include <string>
#include <vector>

namespace coursecheck {

struct PlacedPiece {
  uint32_t node = 0;
  std::string kind;  // the tunnel record's sPrefab
  uint32_t tunnelId = 0;
  int rx = 0, ry = 0, rz = 0;  // local Euler angles, degrees
};

struct RouteReport {
  std::vector<uint32_t> nodes;
  std::vector<PlacedPiece> placement;
};

struct CourseResult {
  uint32_t id = 0;
  std::vector<std::string> problems;  // each one fails the check
  std::vector<std::string> notes;     // worth knowing, never failing
  bool solvable = false;
  int longest = 0;  // nodes of the longest route, start and goal included
  int routes = 0;
  bool complete = true;  // false when the search stopped at its limit
  int heights = 1;       // distinct node heights of the board
  int climbs = 0;        // steps up or down on the longest route
  int tableLongestRoad = 0;
  int tableMaxPattern = 0;
  std::vector<RouteReport> routeReports;

  bool ok() const { return problems.empty(); }
};

class CourseCheck {
 public:
  /// The checks that need only the tables (the board need not be built).
  static void CheckTables(uint32_t courseId, CourseResult& result);
  /// Everything on the built board of the current course.
  static void CheckBoard(CourseResult& result);
  /// Boards on several heights: every step of a found route runs along one axis (the ball rolls straight
  /// from node centre to node centre, so a slanting link would carry it through the walls), the board's
  /// heights and the climbs of the longest route are counted, and a SameHeight course whose levels are too
  /// close for that style to keep pieces on their height is noted. After CheckBoard.
  static void CheckHeights(CourseResult& result);
  /// The numbers against the course table: LongestRoad, MaxPattern, the 45-route cap, solvability.
  static void CompareWithTable(CourseResult& result);
  /// Every check of the selected course in their one order: the tables, then its board built, checked,
  /// measured against the table and taken down again. A board that cannot be built is a problem.
  static void CheckSelectedCourse(uint32_t courseId, CourseResult& result);
};

}  // namespace coursecheck
