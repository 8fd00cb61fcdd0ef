// The course checker's routes replayed on the real board by scripted touches: for a route it found, each
// piece is dragged from the tray onto its node and turned by a sideways drag to its orientation, and the
// board's GetPath must then walk exactly that route.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Screen.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "tests/support/BoardScene.h"
#include "tools/coursecheck/CourseCheck.h"

using namespace mossgrove;
using mtest::BoardScene;

namespace {

eng::Vec2 Beside(BoardScene& s, const coursecheck::RouteReport& route) {
  // Above the board's far edge, on the table: a tap there selects nothing and clears a selection.
  (void)route;
  eng::Vec2 far(0.0f);
  for (const auto& [id, n] : s.nodes()->Nodes()) far = glm::max(far, s.ScreenOfNode(id));
  return eng::Vec2(eng::Screen::width() * 0.5f, far.y + 120.0f);
}

// Puts the route's pieces down the way a player would and answers the route the board then computes.
std::vector<uint32_t> PlayRoute(BoardScene& s, const coursecheck::RouteReport& route, bool turnByDrag,
                                int& turnedByDrag) {
  for (const auto& p : route.placement) {
    s.DragTrayItem(p.tunnelId, p.node);
    CTunnelEntity* piece = s.PieceOn(p.node);
    EXPECT_NE(piece, nullptr) << "node " << p.node << ": the drop put no piece";
    if (!piece) continue;
    if (turnByDrag && p.rx == 0 && p.rz == 0) {
      if (p.ry != 0) {
        // A sideways drag turns the yaw by 1.2 degrees per pixel, leftward positive; 270 is -90.
        const float yaw = p.ry == 270 ? -90.0f : float(p.ry);
        const eng::Vec2 at = s.ScreenOfNode(p.node);
        s.Tap(at);
        EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), piece);
        s.SlowDrag(at, at + eng::Vec2(-yaw / 1.2f, 0.0f), 8);
        s.Wait(0.25);
        s.Tap(Beside(s, route));
        ++turnedByDrag;
      }
    } else {
      // Tilts about a level axis depend on how the board is turned toward the camera, and the tutorial's
      // first course turns pieces only that way; such orientations are set directly.
      piece->transform()->SetLocalRotation(eng::math::Euler(float(p.rx), float(p.ry), float(p.rz)));
    }
    const eng::Quat want = eng::math::Euler(float(p.rx), float(p.ry), float(p.rz));
    EXPECT_GT(std::fabs(glm::dot(want, piece->transform()->localRotation())), 0.9999f)
        << "node " << p.node << " did not reach its orientation";
  }
  return s.Path();
}

void TakeAllBack(BoardScene& s) {
  std::vector<CTunnelEntity*> placed;
  for (const auto& [id, p] : s.pieces()->TunnelsOnGrid()) placed.push_back(p);
  for (CTunnelEntity* p : placed) s.pieces()->GetBack(p, false);
}

void ReplayCourse(uint32_t course, size_t maxRoutes, bool turnByDrag = true) {
  BoardScene s(course);
  ASSERT_EQ(s.error(), "");
  coursecheck::CourseResult result;
  coursecheck::CourseCheck::CheckTables(course, result);
  coursecheck::CourseCheck::CheckBoard(result);
  ASSERT_TRUE(result.ok()) << (result.problems.empty() ? "" : result.problems.front());
  ASSERT_TRUE(result.solvable);
  ASSERT_FALSE(result.routeReports.empty());
  int turned = 0;
  // Routes spread over the list: the first, the longest and others between.
  std::vector<size_t> picks;
  const size_t n = result.routeReports.size();
  for (size_t i = 0; i < std::min(n, maxRoutes); ++i) picks.push_back(i * n / std::min(n, maxRoutes));
  size_t longest = 0;
  for (size_t i = 0; i < n; ++i)
    if (result.routeReports[i].nodes.size() > result.routeReports[longest].nodes.size()) longest = i;
  if (std::find(picks.begin(), picks.end(), longest) == picks.end()) picks.push_back(longest);
  for (size_t i : picks) {
    const auto& route = result.routeReports[i];
    EXPECT_EQ(PlayRoute(s, route, turnByDrag, turned), route.nodes)
        << "course " << course << " route " << i + 1;
    TakeAllBack(s);
  }
  if (turnByDrag) {
    EXPECT_GT(turned, 0) << "no route needed a turn: the replay proved less than it should";
  }
}

}  // namespace

TEST(BoardRoutes, Course11EveryRouteTheCheckerFindsIsWalkedByTheBoard) {
  ReplayCourse(11, 100);
}

TEST(BoardRoutes, Course22RoutesTheCheckerFindsAreWalkedByTheBoard) {
  ReplayCourse(22, 4);
}

// The tutorial's first course turns pieces only about a level axis, so its routes are set up directly.
TEST(BoardRoutes, Course1TutorialRoutesAreWalkedByTheBoard) {
  ReplayCourse(1, 100, false);
}
