// The special pieces on a small board with the real templates: the class each piece type makes (a warp's
// trigger armed again by a retry), warp
// pairs numbered 1 to 99 with the tray locked to exits while an entrance waits, a pair going back to the
// tray together whichever piece is taken, the route going on from a paired entrance's exit, and the jump
// piece's spring fading with it and flashing red.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Application.h"
#include "game/board/CAccelerationPieceEntity.h"
#include "game/board/CBoardGate.h"
#include "game/board/CJumpPieceEntity.h"
#include "game/board/CTunnelController.h"
#include "game/board/CWarpPieceEntity.h"
#include "game/core/DriverSettings.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

// Two rows of four: 1 2 3 4 along x at z 0, 5 6 7 8 above them; the goal is 8.
const std::string kBoard = Nodes({{1, 0, 0, 0, {}},
                                  {2, 1, 0, 0, {1}},
                                  {3, 2, 0, 0, {2}},
                                  {4, 3, 0, 0, {3}},
                                  {5, 0, 0, 1, {1}},
                                  {6, 1, 0, 1, {2, 5}},
                                  {7, 2, 0, 1, {3, 6}},
                                  {8, 3, 0, 1, {4, 7}}});
enum : uint32_t { kStraight = 1, kIn = 2, kOut = 3, kJump = 4, kSpeed = 5 };

BoardScene::CustomCourse Board() {
  return {Course(900, 1, "1~0~0", 8), kBoard,
          Tunnels({{kStraight, "Straight", 4, 0, "0"},
                   {kIn, "WarpIn", 3, 3},
                   {kOut, "WarpOut", 3, 4},
                   {kJump, "Jump", 1, 1},
                   {kSpeed, "SpeedUp", 1, 2}})};
}

struct Locks {
  std::vector<std::pair<bool, ePieceType>> calls;
  Locks() {
    CBoardGate::hooks().LockBlockPanel = [this](bool b, ePieceType t) { calls.emplace_back(b, t); };
  }
  ~Locks() { CBoardGate::hooks().LockBlockPanel = nullptr; }
  // The tray as the last call left it: true when only exits can be dragged.
  bool ExitsOnly() const { return !calls.empty() && calls.back().first; }
};

std::string LabelOf(CTunnelEntity* p) {
  auto* w = dynamic_cast<CWarpPieceEntity*>(p);
  return w && w->Label() ? w->Label()->text() : "(none)";
}

}  // namespace

TEST(WarpPieces, EachPieceTypeMakesItsClassWithItsMarks) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  Locks locks;
  auto* jump = dynamic_cast<CJumpPieceEntity*>(s.Place(kJump, 5));
  ASSERT_NE(jump, nullptr);
  EXPECT_NE(jump->JumpMesh(), nullptr) << "the template's \"Jump\" child";
  auto* speed = dynamic_cast<CAccelerationPieceEntity*>(s.Place(kSpeed, 6));
  ASSERT_NE(speed, nullptr);
  EXPECT_NE(speed->AccelerationMesh(), nullptr) << "the template's \"SpeedUp\" child";
  auto* in = dynamic_cast<CWarpInPieceEntity*>(s.Place(kIn, 2));
  auto* out = dynamic_cast<CWarpOutPieceEntity*>(s.Place(kOut, 3));
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  for (CWarpPieceEntity* w : {static_cast<CWarpPieceEntity*>(in), static_cast<CWarpPieceEntity*>(out)}) {
    ASSERT_NE(w->TriggerObject.get(), nullptr);
    EXPECT_TRUE(w->TriggerObject->activeSelf());
    ASSERT_NE(w->Label(), nullptr);
    EXPECT_TRUE(w->Label()->gameObject()->activeInHierarchy()) << "the number shows on a placed piece";
  }
  // A trigger the ball has passed is armed again by the battle's retry.
  in->TriggerObject->SetActive(false);
  s.pieces()->Retry();
  EXPECT_TRUE(in->TriggerObject->activeSelf());
  auto* plain = s.Place(kStraight, 1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<CWarpPieceEntity*>(plain), nullptr);
  EXPECT_EQ(dynamic_cast<CJumpPieceEntity*>(plain), nullptr);
}

TEST(WarpPieces, PairsAreNumberedLockTheTrayAndTakeTheSmallestFreeNumberAgain) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  Locks locks;
  auto* in1 = dynamic_cast<CWarpInPieceEntity*>(s.Place(kIn, 2));
  ASSERT_NE(in1, nullptr);
  EXPECT_EQ(in1->IDWarp, 1);
  EXPECT_EQ(LabelOf(in1), "1");
  EXPECT_TRUE(locks.ExitsOnly()) << "an entrance waits: the tray offers only exits";
  EXPECT_EQ(locks.calls.back().second, ePieceType::Teleport_Out);
  auto* out1 = dynamic_cast<CWarpOutPieceEntity*>(s.Place(kOut, 7));
  ASSERT_NE(out1, nullptr);
  EXPECT_FALSE(locks.ExitsOnly()) << "the exit put: the normal tray";
  EXPECT_EQ(in1->OutPiece, out1);
  EXPECT_EQ(out1->InPiece, in1);
  EXPECT_EQ(LabelOf(out1), "1");

  auto* in2 = dynamic_cast<CWarpInPieceEntity*>(s.Place(kIn, 5));
  auto* out2 = dynamic_cast<CWarpOutPieceEntity*>(s.Place(kOut, 4));
  ASSERT_NE(in2, nullptr);
  ASSERT_NE(out2, nullptr);
  EXPECT_EQ(in2->IDWarp, 2);
  EXPECT_EQ(out2->IDWarp, 2);
  EXPECT_EQ(in2->OutPiece, out2);

  // Pair 1 back by its entrance: both pieces go, lose their numbers, and the tray is normal.
  s.pieces()->GetBack(in1, false);
  EXPECT_EQ(s.PieceOn(2), nullptr);
  EXPECT_EQ(s.PieceOn(7), nullptr);
  EXPECT_EQ(in1->IDWarp, 0);
  EXPECT_EQ(out1->IDWarp, 0);
  EXPECT_EQ(LabelOf(out1), "0");
  EXPECT_EQ(in1->OutPiece, nullptr);
  EXPECT_EQ(out1->InPiece, nullptr);
  EXPECT_EQ(s.AmountLeft(kIn), 2);
  EXPECT_EQ(s.AmountLeft(kOut), 2);
  EXPECT_FALSE(locks.ExitsOnly());
  // A new entrance takes the number 1 again, not 3.
  auto* again = dynamic_cast<CWarpInPieceEntity*>(s.Place(kIn, 6));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->IDWarp, 1);
}

TEST(WarpPieces, DeletingAnExitTakesItsEntranceBackTooAndLeavesTheNormalTray) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  Locks locks;
  auto* in = dynamic_cast<CWarpInPieceEntity*>(s.Place(kIn, 2));
  auto* out = dynamic_cast<CWarpOutPieceEntity*>(s.Place(kOut, 7));
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  std::vector<CTunnelEntity*> back;
  eng::DisposableGroup subs;
  s.pieces()->OnGetBack().Subscribe([&](CTunnelEntity* const& p) { back.push_back(p); }, subs);
  locks.calls.clear();
  s.pieces()->GetBack(out, false);
  EXPECT_EQ(back.size(), 2u);
  EXPECT_TRUE(s.pieces()->TunnelsOnGrid().empty());
  EXPECT_EQ(s.AmountLeft(kIn), 3);
  EXPECT_EQ(s.AmountLeft(kOut), 3);
  EXPECT_EQ(in->IDWarp, 0);
  EXPECT_EQ(out->IDWarp, 0);
  ASSERT_FALSE(locks.calls.empty());
  EXPECT_FALSE(locks.ExitsOnly()) << "the tray ends normal, exits locked";
}

// The route rule with warps: a paired entrance is followed by its exit's node, linked or not; without an
// exit the route ends in the entrance.
TEST(WarpPieces, TheRouteGoesOnFromAPairedEntrancesExit) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  Locks locks;
  // 1 straight along x, 2 an entrance open back toward 1 (its opening faces -z unturned: yaw 90 faces -x).
  ASSERT_NE(s.Place(kStraight, 1, {0, 90, 0}), nullptr);
  ASSERT_NE(s.Place(kIn, 2, {0, 90, 0}), nullptr);
  EXPECT_EQ(s.Path(), (std::vector<uint32_t>{1, 2})) << "an entrance waiting for its exit ends the route";
  // The exit on 4 opens toward 8 (its opening faces -z unturned: yaw 180 faces +z).
  ASSERT_NE(s.Place(kOut, 4, {0, 180, 0}), nullptr);
  EXPECT_EQ(s.Path(), (std::vector<uint32_t>{1, 2, 4})) << "the goal 8 has no piece yet";
  ASSERT_NE(s.Place(kStraight, 8), nullptr);
  EXPECT_EQ(s.Path(), (std::vector<uint32_t>{1, 2, 4, 8}));
}

TEST(WarpPieces, OnTheGlowTheSpringTakesTheDriversStandardMaterialInItsOwnColour) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  auto* jump = dynamic_cast<CJumpPieceEntity*>(s.Place(kJump, 5));
  ASSERT_NE(jump, nullptr);
  eng::Renderer* spring = jump->JumpMesh();
  ASSERT_NE(spring, nullptr);
  const eng::Color own = spring->material()->GetColor("_Color");
  // Without a driver the glow is the plain one.
  jump->GlowAndTransparent();
  EXPECT_NE(spring->sharedMaterial()->name(), "StandardMaterial");
  s.Wait(1.0);
  struct NoObject : DriverObjects {
    eng::GameObject* DriverObject() override { return nullptr; }
  } driver;
  DriverObjects::SetRunning(&driver);
  jump->GlowAndTransparent();
  EXPECT_EQ(spring->sharedMaterial()->shaderName(), driver.StandardMaterial->shaderName());
  EXPECT_EQ(spring->sharedMaterial()->name(), "StandardMaterial");
  EXPECT_TRUE(Near(spring->material()->GetColor("_Color"), own)) << "the spring keeps its colour";
  EXPECT_TRUE(Near(driver.StandardMaterial->GetColor("_Color"), eng::Color{1, 1, 1, 1}))
      << "the driver's material itself is left as it is";
  // The glow's timers and tweens run out on the new material.
  s.Wait(1.0);
  jump->SetAlpha(0.5f);
  EXPECT_NEAR(spring->material()->GetColor("_Color").a, 0.5f, 1e-4f);
  DriverObjects::SetRunning(nullptr);
}

TEST(WarpPieces, TheSpringFadesWithTheJumpPieceAndFlashesRedWhenItBlocksAMove) {
  BoardScene s(Board(), NoTray());
  ASSERT_EQ(s.error(), "");
  auto* jump = dynamic_cast<CJumpPieceEntity*>(s.Place(kJump, 5));
  ASSERT_NE(jump, nullptr);
  eng::Renderer* spring = jump->JumpMesh();
  ASSERT_NE(spring, nullptr);
  const eng::Color own = spring->material()->GetColor("_Color");
  jump->SetAlpha(0.1f);
  EXPECT_NEAR(spring->material()->GetColor("_Color").a, 0.1f, 1e-4f);
  EXPECT_NEAR(jump->LastColor().a, 0.1f, 1e-4f);
  jump->SetAlpha(1.0f);
  s.pieces()->SplashTunnel(jump->Model);
  s.Wait(0.1);
  const eng::Color flash = spring->material()->GetColor("_Color");
  EXPECT_GT(flash.r, 0.95f);
  EXPECT_LT(flash.g, 0.1f);
  s.Wait(0.3);
  EXPECT_TRUE(Near(spring->material()->GetColor("_Color"), eng::Color{own.r, own.g, own.b, 1.0f}))
      << "back to the spring's own colour";
}
