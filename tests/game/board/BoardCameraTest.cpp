// The board camera's gestures: when a turn starts, what a late second finger does, the AR mode's missing
// zoom, turns held back outside `Playing`, and when OnRotatedStage is raised.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/camera/CCameraARHandler.h"
#include "game/camera/CCameraController.h"
#include "game/camera/CCameraHandler.h"
#include "game/data/CPlayerData.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

// Three nodes in a row along x, each linked to the one before, so node 2 is both the middle node
// and the board's centre; the gestures below are aimed from its screen position.
BoardScene::CustomCourse Board() {
  return {Course(900, 1, "1~0~0", 3), Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 2, 0, 0, {2}}}),
          Tunnels({{1, "Corner", 4}})};
}

// The angle between a saved rotation and the board root's current one: it tells how far the board
// turned, not about which axis.
float Turned(BoardScene& s, const eng::Quat& before) {
  return eng::math::Angle(before, s.root()->transform()->rotation());
}

float Distance() {
  return glm::length(CMapController::GetRealCenterNode() - eng::Camera::main()->transform()->position());
}

}  // namespace

TEST(BoardCamera, TheFirstMoveNeverTurnsAndATapIsNoTurn) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  int turned = 0;
  // Declared after the scene and the counter, so it is destroyed before them and no subscription
  // outlives the `turned` it counts into.
  eng::DisposableGroup subs;
  s.camera()->OnRotatedStage().Subscribe([&](const eng::Unit&) { ++turned; }, subs);
  const eng::Quat before = s.root()->transform()->rotation();
  const eng::Vec2 p = s.ScreenOfNode(2) + eng::Vec2(0, 150);
  s.Drag(p, p + eng::Vec2(80, 0), 1);
  EXPECT_LT(Turned(s, before), 1e-3f) << "one move only starts the gesture";
  EXPECT_EQ(turned, 0);
  s.Tap(p);
  EXPECT_EQ(turned, 0);
  // Of four moves the first only starts the gesture, which leaves three to turn the board; the
  // event still comes once for the whole drag, not once per move.
  s.Drag(p, p + eng::Vec2(0, 80), 4);  // upward: a tilt about the level axis across the view
  EXPECT_GT(Turned(s, before), 3.0f);
  EXPECT_EQ(turned, 1);
}

TEST(BoardCamera, ASecondFingerLandingDuringAOneFingerTurnDoesNothingUntilTheFingersLift) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  const eng::Vec2 p = s.ScreenOfNode(2) + eng::Vec2(0, 150);
  s.Drag(p, p + eng::Vec2(40, 0), 4, /*lift=*/false);
  // Without this check the twist below could leave the board still merely because no one-finger
  // turn was under way.
  ASSERT_EQ(s.camera()->DefaultHandler()->Status(), CBaseCameraHandler::eStauts::RotateOneFinger);
  // Saved after the drag, so the turn the drag itself made is not counted.
  const eng::Quat before = s.root()->transform()->rotation();
  // A two-finger twist while the first finger stays down: the handler stays in RotateOneFinger.
  s.Twist(s.ScreenOfNode(2), 100.0f, 0.0f, 40.0f, 8);
  EXPECT_LT(Turned(s, before), 1e-3f);
  s.Lift();
  s.Twist(s.ScreenOfNode(2), 100.0f, 0.0f, 40.0f, 8);
  EXPECT_GT(Turned(s, before), 20.0f) << "a fresh twist after every finger lifted turns the board";
}

TEST(BoardCamera, TurnsGesturedOutsidePlayingWaitForIt) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  s.playing = false;
  const eng::Quat before = s.root()->transform()->rotation();
  const eng::Vec2 p = s.ScreenOfNode(2) + eng::Vec2(0, 150);
  s.Drag(p, p + eng::Vec2(90, 0), 6);
  EXPECT_LT(Turned(s, before), 1e-3f);
  // The held-back turn is stored, not dropped: one frame after `playing` returns is enough to
  // apply it.
  EXPECT_GT(glm::length(s.camera()->DefaultHandler()->PendingTurn()), 0.0f);
  s.playing = true;
  s.Frames(1);
  EXPECT_GT(Turned(s, before), 5.0f);
}

TEST(BoardCamera, TheArModeTurnsTheBoardButDoesNotZoom) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CPlayerData* player = CPlayerData::Instance();
  if (!player->data) player->data = std::make_unique<Data>();
  // OnChangeMode is the same call in both directions and the flag decides which handler is
  // entered, so the flag has to be set first.
  player->data->ARMode = true;
  s.camera()->OnChangeMode();
  EXPECT_TRUE(s.camera()->ARHandler()->IsEntered());
  EXPECT_FALSE(s.camera()->DefaultHandler()->IsEntered());
  const float d = Distance();
  s.Pinch(s.ScreenOfNode(2), 80.0f, 400.0f, 20);
  EXPECT_NEAR(Distance(), d, 1e-5f);
  const eng::Quat before = s.root()->transform()->rotation();
  s.Twist(s.ScreenOfNode(2), 100.0f, 0.0f, 30.0f, 6);
  EXPECT_GT(Turned(s, before), 10.0f);
  player->data->ARMode = false;
  s.camera()->OnChangeMode();
  EXPECT_TRUE(s.camera()->DefaultHandler()->IsEntered());
  EXPECT_FALSE(s.camera()->ARHandler()->IsEntered());
  // The same pinch that left the distance at `d` in AR mode, fingers spreading from 80 to 400, now
  // brings the camera more than 0.05 nearer.
  s.Pinch(s.ScreenOfNode(2), 80.0f, 400.0f, 20);
  EXPECT_LT(Distance(), d - 0.05f);
}
