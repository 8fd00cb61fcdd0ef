// The board played by scripted touches on real courses: the tray's drag, the piece actions and the board
// camera, through the same input path as a finger on the device (canvas event system, then the touch
// recogniser).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBlockComponent.h"
#include "game/board/CInputController.h"
#include "game/board/CInputHandler.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/camera/CCameraController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Constants.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "tests/support/BoardScene.h"

using namespace mossgrove;
using mtest::BoardScene;

namespace {

// Course 13 is a full board of four by three nodes with straight and corner blocks (1 and 2).
constexpr uint32_t kCourse = 13;
constexpr uint32_t kStraight = 1;
constexpr uint32_t kCorner = 2;

// Finds a node by grid column x and row z: the model position divided by SCALE is in grid steps,
// and rounding absorbs float error. Only nodes at height 0 match. The result 0 means no such node,
// and the tests pass it on unchecked, so the coordinates given must exist on the course.
uint32_t NodeAt(const BoardScene& s, int x, int z) {
  for (const auto& [id, n] : s.nodes()->Nodes()) {
    const eng::Vec3 p = n->Model.Data->vPosition / Constants::SCALE;
    if (std::lround(p.x) == x && std::lround(p.z) == z && std::lround(p.y) == 0) return id;
  }
  return 0;
}

// Compares red, green and blue only; alpha is left out, so a colour that differs just in
// transparency still counts as the same.
bool Near(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f;
}

// A point on the table beside the board, where no node or piece lies.
eng::Vec2 Empty(const BoardScene& s) {
  return s.ScreenOfNode(NodeAt(s, 0, 0)) + eng::Vec2(-140.0f, 40.0f);
}

float Yaw(CTunnelEntity* p) {
  return p->transform()->localEulerAngles().y;
}

// Each test gets its own scene, so amounts, placed pieces, selection and camera start fresh and no
// test depends on another. The fatal check in SetUp keeps the test body from running when the
// course failed to load.
class BoardPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<BoardScene>(kCourse);
    ASSERT_EQ(scene->error(), "");
  }
  std::unique_ptr<BoardScene> scene;
};

}  // namespace

TEST_F(BoardPlay, DraggingABlockOntoAFreeNodePutsAPieceThere) {
  BoardScene& s = *scene;
  const uint32_t node = NodeAt(s, 1, 1);
  const int before = s.AmountLeft(kStraight);
  // Both streams are counted from before the drag, so the test can tell one placement from several
  // and later see that a refused drop raises no further placement.
  std::vector<CTunnelEntity*> puted;
  eng::DisposableGroup subs;
  s.pieces()->OnPutedTunnel().Subscribe([&](CTunnelEntity* const& p) { puted.push_back(p); }, subs);
  int dragEnds = 0;
  s.blocks()->OnDragEnd().Subscribe([&](const eng::Unit&) { ++dragEnds; }, subs);

  s.DragTrayItem(kStraight, node);

  CTunnelEntity* piece = s.PieceOn(node);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(s.AmountLeft(kStraight), before - 1);
  ASSERT_EQ(puted.size(), 1u);
  EXPECT_EQ(puted[0], piece);
  EXPECT_EQ(dragEnds, 1);
  EXPECT_LT(glm::length(piece->Position() - s.Node(node)->Position()), 1e-5f);
  EXPECT_EQ(piece->gameObject()->name(), "Piece_0");
  // The dragged block and the placed piece are separate objects: the piece now stands on the node,
  // while the block model has returned to its hidden position, ready for the next drag.
  EXPECT_LT(glm::length(s.Block(kStraight)->Position() - CBaseBlockEntity::kHiddenPosition), 0.01f);
  ASSERT_NE(s.TrayItem(kStraight), nullptr);
  EXPECT_EQ(s.TrayItem(kStraight)->AmountText(), "x" + std::to_string(before - 1));

  // The same block dropped on the now occupied node changes nothing.
  s.DragTrayItem(kStraight, node);
  // A refused drop must take nothing from the tray: the amount is still one below the start, and
  // the piece on the node is the same object as before, not a replacement.
  EXPECT_EQ(s.AmountLeft(kStraight), before - 1);
  EXPECT_EQ(s.PieceOn(node), piece);
  EXPECT_EQ(puted.size(), 1u);
  EXPECT_EQ(s.pieces()->TunnelsOnGrid().size(), 1u);

  // Dropped beside the board: nothing either, and the block goes back out of sight.
  s.Drag(s.ScreenOfTrayItem(kCorner), Empty(s), 10);
  // No corner has been placed in this test, so the amount left must still equal the full amount in
  // the course data.
  EXPECT_EQ(s.AmountLeft(kCorner), s.Block(kCorner)->Model.Data->Amount);
  EXPECT_EQ(s.pieces()->TunnelsOnGrid().size(), 1u);
  EXPECT_LT(glm::length(s.Block(kCorner)->Position() - CBaseBlockEntity::kHiddenPosition), 0.01f);
}

TEST_F(BoardPlay, WhileABlockIsDraggedPiecesFadeAndNodesCanBeHit) {
  BoardScene& s = *scene;
  CTunnelEntity* placed = s.Place(kCorner, NodeAt(s, 2, 2));
  ASSERT_NE(placed, nullptr);
  const uint32_t free = NodeAt(s, 0, 1);
  // The finger stays down at the end of this drag, because the fading, the enabled triggers and
  // the grey node exist only while the block is being dragged; a lift would clear them before they
  // could be checked.
  s.Drag(s.ScreenOfTrayItem(kStraight), s.ScreenOfNode(free), 10, /*lift=*/false);
  EXPECT_TRUE(s.pieces()->IsDraggingBlock.Value());
  EXPECT_NEAR(placed->CurrentAlpha(), 0.1f, 1e-5f);
  EXPECT_TRUE(s.Node(free)->IsTriggerEnabled());
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 2, 2))->CurrentColor(), Constants::GrayColor));
  // The block model follows the finger in front of the camera.
  EXPECT_LT(s.Block(kStraight)->Position().x, 1000.0f);

  s.Lift();
  EXPECT_FALSE(s.pieces()->IsDraggingBlock.Value());
  EXPECT_NEAR(placed->CurrentAlpha(), 1.0f, 1e-5f);
  EXPECT_FALSE(s.Node(NodeAt(s, 1, 1))->IsTriggerEnabled());
  // The piece still stands on this node, yet the node is back to its default colour: grey marks an
  // occupied node during the drag, not occupation in itself.
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 2, 2))->CurrentColor(), s.Node(NodeAt(s, 2, 2))->DefaultColor()));
}

TEST_F(BoardPlay, TappingAPieceShowsItsTargetsAndABlockedTargetFlashesItsBlocker) {
  BoardScene& s = *scene;
  // These four nodes fill the row z = 0: the piece at x = 0, a free target at 1, the blocker at 2
  // and, behind it, a target the piece cannot reach at 3.
  const uint32_t home = NodeAt(s, 0, 0), free1 = NodeAt(s, 1, 0), blocked = NodeAt(s, 2, 0),
                 beyond = NodeAt(s, 3, 0);
  CTunnelEntity* piece = s.Place(kStraight, home);
  CTunnelEntity* blocker = s.Place(kCorner, blocked);
  ASSERT_TRUE(piece && blocker);

  s.Tap(s.ScreenOfNode(home));
  ASSERT_EQ(s.pieces()->SelectedTunnel.Value(), piece);
  const eng::Color green{0, 1, 0, 1};
  EXPECT_TRUE(Near(s.Node(free1)->CurrentColor(), green));
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 0, 1))->CurrentColor(), green));
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 0, 2))->CurrentColor(), green));
  EXPECT_TRUE(Near(s.Node(blocked)->CurrentColor(), Constants::GrayColor))
      << "a target holding a piece stays grey";
  EXPECT_TRUE(Near(s.Node(beyond)->CurrentColor(), s.Node(beyond)->DefaultColor()))
      << "a blocked target is not green";
  // The occupied and the blocked target are not green but can still be hit. Without that, the tap
  // on the far node further down would not reach it, and the blocker would never flash.
  for (uint32_t t : {free1, blocked, beyond}) EXPECT_TRUE(s.Node(t)->IsTriggerEnabled());
  EXPECT_FALSE(s.Node(NodeAt(s, 1, 1))->IsTriggerEnabled()) << "off the straight lines: no target";
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 1, 1))->CurrentColor(), s.Node(NodeAt(s, 1, 1))->DefaultColor()));
  EXPECT_NEAR(blocker->CurrentAlpha(), 0.1f, 1e-5f) << "the other pieces fade while one is selected";
  // A free target pulses between 0.05 and 0.065.
  s.Wait(0.25);
  EXPECT_GT(s.Node(free1)->transform()->localScale().x, 0.052f);
  EXPECT_NEAR(s.Node(beyond)->transform()->localScale().x, 0.05f, 1e-6f);

  std::vector<CTunnelEntity*> flashed;
  eng::DisposableGroup subs;
  s.pieces()->OnSplashTunnel().Subscribe([&](CTunnelEntity* const& p) { flashed.push_back(p); }, subs);
  s.Tap(s.ScreenOfNode(beyond));
  // The wait is long enough to expose a wrong move: at 0.1 s for two grid steps, a slide over
  // three steps would be finished after 0.15 s.
  s.Wait(0.3);
  ASSERT_EQ(flashed.size(), 1u);
  EXPECT_EQ(flashed[0], blocker);
  EXPECT_EQ(s.PieceOn(home), piece) << "a tap on a blocked target moves nothing";
  EXPECT_FALSE(piece->IsMoving);
}

TEST_F(BoardPlay, TappingAFreeTargetSlidesTheSelectedPiece) {
  BoardScene& s = *scene;
  // The target lies two steps along the column x = 0 with nothing between, so the slide has a free
  // path.
  const uint32_t home = NodeAt(s, 0, 0), far = NodeAt(s, 0, 2);
  CTunnelEntity* piece = s.Place(kStraight, home);
  s.Tap(s.ScreenOfNode(home));
  ASSERT_EQ(s.pieces()->SelectedTunnel.Value(), piece);
  s.Tap(s.ScreenOfNode(far));
  EXPECT_TRUE(piece->IsMoving);
  EXPECT_TRUE(CControllerContainer::Peek<CInputController>()->IsLocked())
      << "touch input is locked during a slide";
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::Move);
  s.Wait(0.2);  // two grid steps are 0.1 world units: 0.1 s
  EXPECT_FALSE(piece->IsMoving);
  EXPECT_FALSE(CControllerContainer::Peek<CInputController>()->IsLocked());
  EXPECT_EQ(s.PieceOn(far), piece);
  EXPECT_EQ(s.PieceOn(home), nullptr);
  EXPECT_LT(glm::length(piece->Position() - s.Node(far)->Position()), 1e-5f);
  // The callback must report the start and the end of the slide once each, in that order; a
  // repeated or missing call changes the list.
  EXPECT_EQ(s.pieceMovingCalls, (std::vector<bool>{true, false}));
  // The targets are shown again around the new node.
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 1, 2))->CurrentColor(), eng::Color{0, 1, 0, 1}));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), piece);
}

TEST_F(BoardPlay, ADragTurnsTheSelectedPieceAndTheLiftSnapsItTo90Degrees) {
  BoardScene& s = *scene;
  const uint32_t home = NodeAt(s, 1, 1);
  CTunnelEntity* piece = s.Place(kCorner, home);
  s.Tap(s.ScreenOfNode(home));
  ASSERT_EQ(s.pieces()->SelectedTunnel.Value(), piece);
  int rotated = 0;
  eng::DisposableGroup subs;
  s.pieces()->OnRotatedTunnel().Subscribe([&](CTunnelEntity* const&) { ++rotated; }, subs);
  const eng::Vec2 at = s.ScreenOfNode(home);
  const eng::Quat rootBefore = s.root()->transform()->rotation();

  // 1.2 degrees per pixel, the finger moving left turns the yaw up: 36.67 px is 44 degrees.
  s.SlowDrag(at, at + eng::Vec2(-44.0f / 1.2f, 0.0f), 6);
  // Lifting the finger does not raise the event at once; it arrives during the wait, in which the
  // piece turns to its snapped angle.
  EXPECT_EQ(rotated, 0);
  s.Wait(0.25);
  EXPECT_NEAR(Yaw(piece), 0.0f, 0.01f) << "44 degrees snaps back";
  EXPECT_EQ(rotated, 1);
  EXPECT_EQ(piece->RotateStatus(), ePeiceRotateStatus::None);

  // The piece is back at 0 degrees, so this drag of 38.33 px reaches 46 degrees by itself, just
  // past the midpoint of 45 between two snap angles. The 44 degrees before stayed just short of
  // it.
  s.SlowDrag(at, at + eng::Vec2(-46.0f / 1.2f, 0.0f), 6);
  s.Wait(0.25);
  EXPECT_NEAR(Yaw(piece), 90.0f, 0.01f) << "46 degrees snaps on";
  EXPECT_EQ(rotated, 2);
  EXPECT_LT(eng::math::Angle(rootBefore, s.root()->transform()->rotation()), 1e-3f)
      << "with a piece selected a drag turns the piece, not the board";
}

TEST_F(BoardPlay, HoldingAPieceSelectsItForDeletion) {
  BoardScene& s = *scene;
  const uint32_t home = NodeAt(s, 2, 1);
  CTunnelEntity* piece = s.Place(kStraight, home);
  int pressed = 0;
  eng::DisposableGroup subs;
  s.inputHandler()->OnPressedBlock().Subscribe([&](const eng::Unit&) { ++pressed; }, subs);

  // A hold of 0.4 s falls between the two gestures: it is too short for a press and does not
  // select the piece as a tap would.
  s.Hold(s.ScreenOfNode(home), 0.4);
  EXPECT_EQ(pressed, 0) << "0.4 s is not a press yet";
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);

  const eng::Vec2 at = s.ScreenOfNode(home);
  s.Hold(at, 0.6);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), piece);
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::Delete);
  ASSERT_FALSE(s.deleteButtonCalls.empty());
  EXPECT_TRUE(s.deleteButtonCalls.back().show);
  // The button is asked for at the finger's own screen position, with half a pixel of tolerance.
  EXPECT_NEAR(s.deleteButtonCalls.back().pos.x, at.x, 0.5f);
  EXPECT_NEAR(s.deleteButtonCalls.back().pos.y, at.y, 0.5f);
  EXPECT_TRUE(Near(s.Node(NodeAt(s, 3, 1))->CurrentColor(), s.Node(NodeAt(s, 3, 1))->DefaultColor()))
      << "a press shows no move targets";

  // The next tap anywhere cancels.
  s.Tap(Empty(s));
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), nullptr);
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::None);
  EXPECT_FALSE(s.deleteButtonCalls.back().show);

  // The delete button's action takes the piece back to the tray.
  const int before = s.AmountLeft(kStraight);
  s.Hold(at, 0.6);
  // The test calls GetBack itself instead of tapping the button, so it covers what happens to the
  // piece and not the button's wiring.
  s.pieces()->GetBack(s.pieces()->SelectedTunnel.Value(), false);
  EXPECT_EQ(s.AmountLeft(kStraight), before + 1);
  EXPECT_EQ(s.PieceOn(home), nullptr);
  EXPECT_EQ(s.inputHandler()->CurrentAction(), CInputHandler::ActionType::None);
  // The piece is switched off, not destroyed, when it goes back to the tray, which is why the
  // pointer can still be used here.
  EXPECT_FALSE(piece->gameObject()->activeSelf());
}

TEST_F(BoardPlay, OneFingerAndTwoFingersTurnTheBoard) {
  BoardScene& s = *scene;
  int turned = 0;
  eng::DisposableGroup subs;
  s.camera()->OnRotatedStage().Subscribe([&](const eng::Unit&) { ++turned; }, subs);
  eng::Transform* root = s.root()->transform();
  // The world position of the node centre is stored before any turn; both the drag and the twist
  // are checked against this one point, so drift from either would show.
  const eng::Vec3 centreWorld = s.root()->transform()->TransformPoint(s.nodes()->CenterOfNodes);

  const eng::Quat before = root->rotation();
  const eng::Vec2 start = Empty(s);
  s.Drag(start, start + eng::Vec2(120.0f, 0.0f), 12);
  const float spun = eng::math::Angle(before, root->rotation());
  EXPECT_GT(spun, 5.0f);
  // The drag has twelve moves but raises a single event, so listeners hear of a finished turn and
  // not of every step.
  EXPECT_EQ(turned, 1);
  // Dragging right spins the board about the world's up axis, clockwise seen from above.
  const eng::Vec3 fwd = root->rotation() * eng::math::kForward;
  EXPECT_LT(fwd.x, -0.05f);
  // A turn about the vertical axis keeps the forward direction level; any tilt would give it a
  // height.
  EXPECT_NEAR(fwd.y, 0.0f, 1e-3f);
  // It turns about the node centre, which stays where it was.
  EXPECT_LT(glm::length(root->TransformPoint(s.nodes()->CenterOfNodes) - centreWorld), 1e-4f);

  // A tap is no turn.
  s.Tap(start);
  EXPECT_EQ(turned, 1);

  // Two fingers turning anticlockwise on the screen turn the board about the line of sight's world axis.
  const eng::Quat beforeTwist = root->rotation();
  // Thirty degrees in ten moves is 3 degrees a move, and nine of them turn the board, hence the 27
  // expected below.
  s.Twist(s.ScreenOfNode(NodeAt(s, 1, 1)), 120.0f, 0.0f, 30.0f, 10);
  EXPECT_EQ(turned, 2);
  // Multiplying the new rotation by the inverse of the old one leaves just the twist, expressed in
  // world axes, so its vector part points along the world axis of the turn.
  const eng::Quat twist = root->rotation() * glm::inverse(beforeTwist);
  const float angle = eng::math::Angle(beforeTwist, root->rotation());
  EXPECT_NEAR(angle, 27.0f, 1.0f) << "the first move only starts the twist; the other nine turn";
  const eng::Vec3 axis = glm::normalize(glm::vec3(twist.x, twist.y, twist.z));
  // The absolute value accepts a turn either way round, so this line checks the axis and not the
  // direction.
  EXPECT_GT(std::fabs(axis.z), 0.99f);
  EXPECT_LT(glm::length(root->TransformPoint(s.nodes()->CenterOfNodes) - centreWorld), 1e-4f);
}

TEST_F(BoardPlay, APinchZoomsWithinItsLimits) {
  BoardScene& s = *scene;
  // Measured from the camera to the board's centre in the world, so it shows the zoom whichever of
  // the two is moved.
  auto distance = [&] {
    return glm::length(CMapController::GetRealCenterNode() - eng::Camera::main()->transform()->position());
  };
  const float start = distance();
  EXPECT_NEAR(start, 0.45f, 1e-3f);
  const eng::Vec2 c = s.ScreenOfNode(NodeAt(s, 1, 1));
  float nearest = start;
  // Each pinch spreads the fingers by 400 px in moves of 10 px. Several are made in a row so that
  // the limit is surely reached, and the smallest distance seen after any of them is kept.
  for (int i = 0; i < 6; ++i) {
    s.Pinch(c, 80.0f, 480.0f, 40);  // spreading brings the board nearer
    nearest = std::min(nearest, distance());
  }
  EXPECT_LT(nearest, 0.21f);
  EXPECT_GE(nearest, 0.2f - 0.02f) << "zoom stops once nearer than 0.2 (at most one step past it)";
  // Closing from 120 to 80 px is a short pinch of four moves, enough to show that the limit blocks
  // only one direction and does not leave the zoom stuck.
  s.Pinch(c, 120.0f, 80.0f, 4);
  EXPECT_GT(distance(), nearest) << "the opposite way still works at the limit";
  float farthest = distance();
  for (int i = 0; i < 8; ++i) {
    s.Pinch(c, 480.0f, 80.0f, 40);  // closing takes it farther
    farthest = std::max(farthest, distance());
  }
  // The two bounds belong together: the first proves that the zoom got close to 0.6, the second
  // that it went at most 0.02 past it.
  EXPECT_GT(farthest, 0.59f);
  EXPECT_LE(farthest, 0.6f + 0.02f);
  EXPECT_LT(eng::math::Angle(eng::math::Identity(), s.root()->transform()->localRotation()), 1e-3f)
      << "a pinch does not turn the board";
}
