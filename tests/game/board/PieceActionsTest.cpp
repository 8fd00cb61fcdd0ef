// The piece actions' timing and gates, by scripted touches: what counts as a tap and as a press, what a
// press leaves the fingers able to do, the tutorial's keep-the-selection rule, and the battle state.
#include <gtest/gtest.h>

#include "game/board/CInputHandler.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

// Nodes 1, 2 and 3 form a row with the goal at 3, and node 4 hangs off node 1. The tray holds four
// corners and nothing else. A tutorial number other than 0 makes it a tutorial course.
BoardScene::CustomCourse Board(uint32_t tutorial = 0) {
  return {Course(900, 1, "1~0~0", 3, 0, tutorial),
          Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 2, 0, 0, {2}}, {4, 0, 0, 1, {1}}}),
          Tunnels({{1, "Corner", 4}})};
}

// A screen point off to the side of node 1, used as empty space. It stays empty because no test
// here puts a piece on node 1.
eng::Vec2 Beside(BoardScene& s) {
  return s.ScreenOfNode(1) + eng::Vec2(-150.0f, 80.0f);
}

}  // namespace

TEST(PieceActions, AQuickTapSelectsAndASlowOneDoesNothing) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(1, 2);
  const eng::Vec2 at = s.ScreenOfNode(2);
  // The hold is also shorter than the half second of a press, so neither gesture may fire.
  s.Hold(at, 0.3);  // held for 0.3 s or more: no tap
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  // The time is short enough for a tap here, so only the distance can refuse it.
  s.Drag(at, at + eng::Vec2(35.0f, 0.0f), 2);  // quick, but 35 px away
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  s.Tap(at);
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), p);
  // A tap on another piece while one is selected neither selects it nor deselects the first.
  s.Place(1, 4);
  s.Tap(s.ScreenOfNode(4));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), p);
  // A tap on empty space clears it.
  s.Tap(Beside(s));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
}

TEST(PieceActions, APressNeedsAStillFingerAndThenOnlyTheCancelTapCounts) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(1, 2);
  const eng::Vec2 at = s.ScreenOfNode(2);
  // The finger drifts 31 px before the half second is up: no press.
  s.Drag(at, at + eng::Vec2(31.0f, 0.0f), 3, /*lift=*/false);
  // The finger is still down, so the half second does run out. Only the earlier drift can have
  // stopped the press.
  s.Wait(0.6);
  s.Lift();
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::None);
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);

  // A press both selects the piece and arms Delete, and Delete stays armed after the finger lifts.
  s.Hold(at, 0.6);
  ASSERT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::Delete);
  // Read after the press and before the drag, so the comparison covers the drag alone.
  const eng::Quat before = p->transform()->localRotation();
  s.SlowDrag(at, at + eng::Vec2(-60.0f, 0.0f), 6);
  EXPECT_LT(eng::math::Angle(before, p->transform()->localRotation()), 1e-3f)
      << "after a press drags do not turn";
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::Delete);
  // Node 3 is free and next to the selected piece, so without the armed Delete this tap could be
  // taken as a move. The last check rules that out.
  s.Tap(s.ScreenOfNode(3));
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::None) << "the next tap cancels";
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  EXPECT_EQ(s.PieceOn(2), p) << "and moves nothing";
}

TEST(PieceActions, ATurnSnapsOnTheLiftEvenWhenTheLiftIsNoTap) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(1, 2);
  const eng::Vec2 at = s.ScreenOfNode(2);
  s.Tap(at);
  ASSERT_EQ(s.pieces()->SelectedTunnel.Value(), p);
  // The finger stays down after the drag, and the half second that follows makes the lift too late
  // to count as a tap. The snap must therefore hang on the lift itself.
  s.Drag(at, at + eng::Vec2(-60.0f, 0.0f), 3, /*lift=*/false);
  s.Wait(0.5);
  s.Lift();
  // Long enough for the 0.2 s snap tween to finish before the angle is read.
  s.Wait(0.25);
  const float yaw = p->transform()->localEulerAngles().y;
  // Adding 1 first keeps a yaw just under a step from failing: 89.995 becomes 90.995 and leaves
  // 0.995, close to 1, while a plain remainder would be 89.995.
  EXPECT_NEAR(std::fmod(yaw + 1.0f, 90.0f), 1.0f, 0.01f) << yaw << " is not on a 90 degree step";
}

TEST(PieceActions, OnATutorialCourseATapOnEmptySpaceKeepsTheSelection) {
  BoardScene s(Board(/*tutorial=*/7), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(1, 2);
  s.Tap(s.ScreenOfNode(2));
  ASSERT_EQ(s.pieces()->SelectedTunnel.Value(), p);
  s.Tap(Beside(s));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), p);
}

TEST(PieceActions, OutsideThePuzzleStateTapsDoNothingButPressesStillSelect) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(1, 2);
  // Clearing this flag takes the board out of the puzzle state, as during the battle.
  s.puzzle = false;
  s.Tap(s.ScreenOfNode(2));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  s.Hold(s.ScreenOfNode(2), 0.6);
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), p);
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::Delete);
}

TEST(PieceActions, TheTutorialGateDropsWhatItRefuses) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(1, 2);
  std::vector<eAction> asked;
  // The gate notes each action it is asked about and refuses only the tap on an object and the
  // press.
  s.check = [&](eAction a, eng::GameObject*) {
    asked.push_back(a);
    return a != eAction::ClickObject && a != eAction::Press;
  };
  s.Tap(s.ScreenOfNode(2));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  s.Hold(s.ScreenOfNode(2), 0.6);
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  // Both actions were asked for, so the touches did reach the piece and it was the gate that kept
  // it unselected.
  EXPECT_NE(std::find(asked.begin(), asked.end(), eAction::ClickObject), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), eAction::Press), asked.end());
  (void)p;
}
