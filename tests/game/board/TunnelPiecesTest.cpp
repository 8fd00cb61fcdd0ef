// Pieces: the pool, first rotations, the turn's axis, the snap to 90 degrees, a slide whose target is taken
// on arrival, and the looks of selection and fading.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

// Nodes 1 to 4 form a row along x. Nodes 5 and 6 lie one step along z from nodes 1 and 2.
const std::string kRow = Nodes({{1, 0, 0, 0, {}},
                                {2, 1, 0, 0, {1}},
                                {3, 2, 0, 0, {2}},
                                {4, 3, 0, 0, {3}},
                                {5, 0, 0, 1, {1}},
                                {6, 1, 0, 1, {2, 5}}});

// The straight has a start rotation of its own and the corner has none, so a test can tell a
// record's rotation from the identity by the piece it picks.
BoardScene::CustomCourse Board(uint32_t tutorial = 0) {
  return {Course(900, 1, "1~0~0", 4, 0, tutorial), kRow,
          Tunnels({{1, "Straight", 4, 0, "0~90~0"}, {2, "Corner", 6}})};
}

float Yaw(CTunnelEntity* p) {
  return p->transform()->localEulerAngles().y;
}
// The yaw in whole degrees, 0 to 359.
float WholeYaw(CTunnelEntity* p) {
  // Rounding comes before the wrap, so 359.996 becomes 360 and then 0. Adding 360 first brings a
  // negative yaw into range: -90 gives 270.
  return std::fmod(std::round(Yaw(p)) + 360.0f, 360.0f);
}

}  // namespace

TEST(TunnelPieces, ATakenBackPieceIsReusedWithItsIdAtTheIdentityRotation) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  std::vector<CTunnelEntity*> puted, back;
  eng::DisposableGroup subs;
  // The subscriptions belong to subs and end with it when the test returns.
  s.pieces()->OnPutedTunnel().Subscribe([&](CTunnelEntity* const& p) { puted.push_back(p); }, subs);
  s.pieces()->OnGetBack().Subscribe([&](CTunnelEntity* const& p) { back.push_back(p); }, subs);
  CBaseBlockEntity* block = s.Block(1);
  // Taking the block from the tray is the caller's part, before PutBlock. The amount goes from 4
  // to 3 here and back to 4 when the piece returns.
  block->Model.Take(1);
  s.pieces()->PutBlock(block, s.Node(1));
  CTunnelEntity* first = s.PieceOn(1);
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(Yaw(first), 90.0f, 0.01f) << "a new piece starts at its record's rotation";
  EXPECT_EQ(first->Model.GameID, 0);
  s.pieces()->GetBack(first, false);
  EXPECT_EQ(back, (std::vector<CTunnelEntity*>{first}));
  EXPECT_EQ(s.AmountLeft(1), 4);
  EXPECT_EQ(s.PieceOn(1), nullptr);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->Position(), CTunnelEntity::kPoolPosition);
  // Calling GetBack on a pooled piece changes nothing, so a piece cannot raise its block's amount
  // above what was taken.
  s.pieces()->GetBack(first, false);
  EXPECT_EQ(s.AmountLeft(1), 4) << "a piece already in the pool gives nothing back twice";

  block->Model.Take(1);
  s.pieces()->PutBlock(block, s.Node(3));
  // The same object comes out of the pool with its old GameID, so reuse does not use up a number.
  EXPECT_EQ(s.PieceOn(3), first);
  EXPECT_EQ(first->Model.GameID, 0);
  EXPECT_NEAR(Yaw(first), 0.0f, 0.01f) << "a pooled piece comes back unturned, not at its start rotation";
  EXPECT_EQ(puted, (std::vector<CTunnelEntity*>{first, first}));
  EXPECT_TRUE(s.pieces()->Pool().empty());
  // A piece of another kind is new: the next id.
  CTunnelEntity* corner = s.Place(2, 2);
  ASSERT_NE(corner, nullptr);
  // The pool is empty by now, and ids are handed out only to new pieces, so the corner gets 1 even
  // though it is the third put.
  EXPECT_EQ(corner->Model.GameID, 1);
  EXPECT_EQ(corner->gameObject()->name(), "Piece_1");
}

TEST(TunnelPieces, TheTurnKeepsTheAxisOfItsFirstStepAndSnapsToTheNearest90) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(2, 2);
  int rotated = 0;
  eng::DisposableGroup subs;
  s.pieces()->OnRotatedTunnel().Subscribe([&](CTunnelEntity* const&) { ++rotated; }, subs);
  // The larger part of the first step picks the axis: 10 across against 2 up gives a turn about
  // the vertical one.
  p->Rotate({-10, 2, 0});
  EXPECT_EQ(p->RotateStatus(), ePeiceRotateStatus::Y);
  p->Rotate({-2, 10, 0});  // mostly vertical now, still about the vertical axis
  EXPECT_EQ(p->RotateStatus(), ePeiceRotateStatus::Y);
  // Only the sideways parts count once the axis is set: -10 and -2 make -12, and at 1.2 degrees a
  // unit, with the sign reversed, that is 14.4. The vertical 2 and 10 add nothing, so x stays at
  // 0.
  EXPECT_NEAR(Yaw(p), 14.4f, 0.01f);
  EXPECT_NEAR(p->transform()->localEulerAngles().x, 0.0f, 0.01f);

  // The yaw is rounded to the nearest multiple of 90, with halves going up: 45 gives 90, and 315
  // is 3.5 steps, which gives 360 and so 0. A yaw of -44 is the same as 316 and also ends at 0.
  struct Case {
    float yaw, snapped;
  } cases[] = {{44, 0}, {46, 90}, {45, 90}, {134, 90}, {136, 180}, {315, 0}, {-44, 0}};
  for (const auto& c : cases) {
    p->transform()->SetLocalRotation(eng::math::Euler(0, c.yaw, 0));
    p->FixRotate(false);
    // Comparing the angle between rotations makes 360 and 0 the same result, which comparing raw
    // yaws would not.
    EXPECT_NEAR(eng::math::Angle(p->transform()->localRotation(), eng::math::Euler(0, c.snapped, 0)), 0.0f,
                0.01f)
        << c.yaw << " should snap to " << c.snapped;
    // The axis is released after each snap, so the next drag can choose its own.
    EXPECT_EQ(p->RotateStatus(), ePeiceRotateStatus::None);
  }
  EXPECT_EQ(rotated, 7) << "without the tween the turn is reported at once";

  // With the tween: 0.2 s to the snapped angle, reported when it is there.
  p->transform()->SetLocalRotation(eng::math::Euler(0, 60, 0));
  p->FixRotate(true);
  EXPECT_EQ(rotated, 7);
  // Halfway through the tween nothing is reported yet. The next wait brings the total to 0.25 s,
  // past its end.
  s.Wait(0.1);
  EXPECT_EQ(rotated, 7);
  s.Wait(0.15);
  EXPECT_EQ(rotated, 8);
  EXPECT_NEAR(Yaw(p), 90.0f, 0.01f);
}

TEST(TunnelPieces, OnATutorialCourseTheThirdAndFifthPiecesStartTurned) {
  BoardScene s(Board(/*tutorial=*/7), NoTray());
  ASSERT_EQ(s.error(), "");
  std::vector<float> yaws;
  for (uint32_t node : {1u, 2u, 3u, 4u, 5u}) {
    // No piece goes back to the pool in this loop, so each put makes a new one and node n gets
    // GameID n - 1.
    s.Block(2)->Model.Take(1);
    s.pieces()->PutBlock(s.Block(2), s.Node(node));
    // Whole degrees let the list be compared exactly, without a tolerance for each angle.
    yaws.push_back(WholeYaw(s.PieceOn(node)));
  }
  EXPECT_EQ(yaws, (std::vector<float>{0, 0, 90, 0, 90})) << "GameIDs 2 and 4 start at (0, 90, 0)";
}

// All the pieces stay on the board, so none is a pooled one that would come back unturned.
TEST(TunnelPieces, OutsideATutorialEveryPieceStartsAtItsRecordsRotation) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  for (uint32_t node : {1u, 2u, 3u, 4u, 5u}) {
    s.Block(1)->Model.Take(1);
    s.pieces()->PutBlock(s.Block(1), s.Node(node));
    EXPECT_EQ(WholeYaw(s.PieceOn(node)), 90.0f) << "the straight's record starts it at (0, 90, 0)";
  }
}

TEST(TunnelPieces, ASlideThatFindsItsTargetTakenGoesBack) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* p = s.Place(2, 1);
  // MoveTunnel takes only the target and moves whichever piece is selected, so the selection has
  // to come first.
  s.pieces()->SetSelectedTunnel(p, true);
  s.pieces()->MoveTunnel(&s.Node(4)->Model);  // 0.15 world units: 0.15 s
  EXPECT_TRUE(p->IsMoving);
  // One frame starts the slide but does not finish it, so the target is still free at the start
  // and taken on arrival.
  s.Frames(1);
  s.Place(1, 4);  // someone else gets there first
  // Enough for 0.15 s out and the way back.
  s.Wait(0.5);
  EXPECT_FALSE(p->IsMoving);
  EXPECT_EQ(s.PieceOn(1), p);
  EXPECT_LT(glm::length(p->Position() - s.Node(1)->Position()), 1e-5f);
  // One start and one end are reported for the whole trip. The way back does not count as a second
  // move.
  EXPECT_EQ(s.pieceMovingCalls, (std::vector<bool>{true, false}));
  // Without a selection a move does nothing.
  s.pieces()->SetSelectedTunnel(nullptr, true);
  // Node 2 is free, so only the missing selection can stop this move.
  s.pieces()->MoveTunnel(&s.Node(2)->Model);
  EXPECT_FALSE(p->IsMoving);
}

TEST(TunnelPieces, SelectingBrightensThePieceAndFadesTheOthersWithTheShellSeeThrough) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* a = s.Place(2, 1);
  CTunnelEntity* b = s.Place(2, 3);
  // Copied before the selection, since the later checks compare against the unbrightened value.
  const eng::Color kept = *a->CurrentEmission();
  s.pieces()->SetSelectedTunnel(a, true);
  EXPECT_EQ(s.pieces()->SelectedTunnel.Value(), a);
  EXPECT_TRUE(a->IsSelected);
  EXPECT_NEAR(a->CurrentEmission()->r, kept.r * 3, 1e-5f);
  EXPECT_NEAR(b->CurrentAlpha(), 0.1f, 1e-6f);
  // The faded piece's shell ("op_02") draws see-through; back at 1 it is opaque again.
  eng::Renderer* shell = nullptr;
  for (auto* r : b->gameObject()->GetComponentsInChildren<eng::Renderer>(true))
    if (r->gameObject()->name() == "op_02") shell = r;
  ASSERT_NE(shell, nullptr) << "every piece has an op_02 shell";
  // Three settings change together for a see-through shell: the draw queue, the blend keyword and
  // depth writing, which is off so that the shell does not hide what is drawn behind it. Clearing
  // the selection must restore all three, or the shell would stay in the see-through setup at full
  // alpha.
  EXPECT_EQ(shell->material()->renderQueue(), 3000);
  EXPECT_TRUE(shell->material()->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_FLOAT_EQ(shell->material()->GetFloat("_ZWrite"), 0.0f);
  s.pieces()->SetSelectedTunnel(nullptr, true);
  EXPECT_FALSE(a->IsSelected);
  EXPECT_NEAR(a->CurrentEmission()->r, kept.r, 1e-5f);
  EXPECT_NEAR(b->CurrentAlpha(), 1.0f, 1e-6f);
  EXPECT_NE(shell->material()->renderQueue(), 3000);
  EXPECT_FALSE(shell->material()->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_FLOAT_EQ(shell->material()->GetFloat("_ZWrite"), 1.0f);

  // The solved board's glow: emission up threefold over 1 s, back after 2 s.
  s.pieces()->GlowAndTransparent();
  // Just past the end of the rise, when the emission should stand at its peak of three times the
  // kept value.
  s.Wait(1.05);
  EXPECT_NEAR(b->CurrentEmission()->r, kept.r * 3, 1e-4f);
  // By now 3.15 s have passed since the start, more than the 1 s up and 2 s back.
  s.Wait(2.1);
  EXPECT_NEAR(b->CurrentEmission()->r, kept.r, 1e-4f);
}
