// The stage cube on its real template: each stage's rotation turns that stage's face to the player upright
// and the face test finds it; the snap table; one axis per drag; the release's snap, sound and delayed
// choice; the face that arrives rolled is set upright; the locks follow the player's apples and stages.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "game/screens/home/CHomeCubeEntity.h"
#include "tests/game/home/HomeWorld.h"

using namespace mossgrove;

namespace {

float AngleTo(const eng::Quat& q, eng::Vec3 euler) {
  return eng::math::Angle(q, eng::math::Euler(euler));
}

class HomeCubeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.HasData()) << "no built data folder at " << mtest::BuiltDataDir();
    world.Player();
    cube.LoadObject();
    ASSERT_TRUE(world.TickUntil([&] { return cube.gameObject() != nullptr; }));
    ASSERT_TRUE(cube.cubeStage() && cube.shadow() && cube.forward());
    cube.OnSelectedStageChanged.Subscribe([&](const uint32_t& s) { published.push_back(s); }, subs);
  }
  void TearDown() override {
    subs.Dispose();
    cube.DestroyObject(eObjectDestroyType::Normal);
  }
  eng::Transform* Face(uint32_t n) { return cube.cubeStage()->Find(std::to_string(n)); }
  eng::Transform* Lock(uint32_t n) { return cube.cubeStage()->Find(std::to_string(n) + "/Lock"); }
  std::string LockText(uint32_t n, const char* label) {
    eng::Transform* t = Lock(n)->Find(label);
    auto* text = t ? t->gameObject()->GetComponent<eng::TextMesh>() : nullptr;
    return text ? text->text() : "<no label>";
  }
  void Drag(eng::Vec3 step, int times) {
    for (int i = 0; i < times; ++i) cube.Rotate(step);
  }

  home_test::HomeWorld world;
  CHomeCubeEntity cube;
  std::vector<uint32_t> published;
  eng::DisposableGroup subs;
};

TEST_F(HomeCubeTest, EachStageTurnsItsOwnFaceToThePlayerUprightAndTheFaceTestFindsIt) {
  for (uint32_t s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    cube.SetStage(s);
    const auto& e = CHomeCubeEntity::stageRotateValue[s - 1];
    EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {e[0], e[1], e[2]}), 0.01f);
    EXPECT_LT(AngleTo(cube.shadow()->rotation(), {e[0], e[1], e[2]}), 0.01f);
    // The template's face already stands upright for the player at its stage's rotation.
    EXPECT_LT(eng::math::Angle(Face(s)->rotation(), eng::math::Identity()), 0.5f);
    EXPECT_EQ(cube.GetCurrentSelectedStage(), s);
  }
  cube.SetStage(4);
  EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {90, 0, 0}), 0.01f);
  cube.SetStage(6);
  EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {0, -90, 0}), 0.01f);
  cube.SetStage(7);  // no such face: the cube stays where it is
  EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {0, -90, 0}), 0.01f);
}

TEST(HomeCubeSnapTest, EachAngleGoesToTheNearestQuarterTurnHalvesUpward) {
  const std::pair<float, float> cases[] = {{0, 0},     {44.9f, 0}, {45, 90},   {134.9f, 90},
                                           {135, 180}, {270, 270}, {314, 270}, {315, 360},
                                           {359, 360}, {-44, 0},   {-46, -90}};
  for (auto [e, snapped] : cases) EXPECT_EQ(CHomeCubeEntity::SnapAngle(e), snapped) << e;
}

TEST_F(HomeCubeTest, ADragTurnsAboutTheAxisItsFirstStepChoseForItsWholeLength) {
  cube.SetStage(1);
  Drag({10, 2, 0}, 1);  // mostly sideways: about the vertical axis
  EXPECT_EQ(cube.RotateStatus(), ePeiceRotateStatus::Y);
  Drag({1, 30, 0}, 3);  // then up: still only about the vertical axis
  const eng::Vec3 up = cube.cubeStage()->up();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {0, -(10 + 3) * 1.2f, 0}), 0.01f);
  EXPECT_LT(eng::math::Angle(cube.shadow()->rotation(), cube.cubeStage()->rotation()), 0.01f);

  cube.FixRotate();
  EXPECT_EQ(cube.RotateStatus(), ePeiceRotateStatus::None);
  world.Wait(0.3);
  Drag({0, 20, 0}, 1);  // a new drag upwards turns about the right axis only
  EXPECT_EQ(cube.RotateStatus(), ePeiceRotateStatus::X);
  Drag({25, 0, 0}, 2);
  EXPECT_NEAR(cube.cubeStage()->right().x, 1.0f, 1e-4f);
  EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {24, 0, 0}), 0.01f);
}

TEST_F(HomeCubeTest, AReleaseSnapsPlaysTheSnapSoundAndChoosesTheFacingStageAFifthOfASecondLater) {
  cube.SetStage(1);
  Drag({15, 0, 0}, 4);  // 72° to the right: the left face comes round to the front
  cube.FixRotate();
  world.Wait(0.1);
  EXPECT_TRUE(published.empty());
  world.Wait(0.15);
  EXPECT_EQ(published, std::vector<uint32_t>{6});
  EXPECT_LT(AngleTo(cube.cubeStage()->rotation(), {0, -90, 0}), 0.01f);
  EXPECT_LT(AngleTo(cube.shadow()->rotation(), {0, -90, 0}), 0.01f);
  EXPECT_EQ(world.Plays("SE_03"), 1);

  // A release without a move snaps in place and chooses the same stage again.
  cube.FixRotate();
  world.Wait(0.25);
  EXPECT_EQ(published, (std::vector<uint32_t>{6, 6}));
  EXPECT_EQ(world.Plays("SE_03"), 2);

  // A turn of less than half a quarter goes back.
  Drag({-12, 0, 0}, 3);  // 43° back to the left
  cube.FixRotate();
  world.Wait(0.25);
  EXPECT_EQ(published.back(), 6u);
}

TEST_F(HomeCubeTest, AFaceThatArrivesTurnedIsSetUprightWhenItIsChosen) {
  cube.SetStage(1);
  Drag({15, 0, 0}, 5);  // stage 6 to the front
  cube.FixRotate();
  world.Wait(0.25);
  Drag({0, 15, 0}, 5);  // then the bottom face up to the front, lying on its side
  cube.FixRotate();
  world.Wait(0.25);
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[1], 4u);
  EXPECT_LT(eng::math::Angle(Face(4)->rotation(), eng::math::Identity()), 0.01f);
}

TEST_F(HomeCubeTest, LocksShowTheApplesAndTheRequirementOnEveryStageThatIsNotOpen) {
  Data& p = world.Player();
  p.Apple = 5;
  p.StageClearID = 1;
  cube.SetCubeValue();
  EXPECT_FALSE(Lock(1)->gameObject()->activeSelf());
  for (uint32_t n = 2; n <= 6; ++n) {
    EXPECT_TRUE(Lock(n)->gameObject()->activeSelf()) << n;
    EXPECT_EQ(LockText(n, "AppleAmount"), "5") << n;
  }
  EXPECT_EQ(LockText(2, "AppleRequired"), "/8");
  EXPECT_EQ(LockText(3, "AppleRequired"), "/20");

  // The player's change stream refreshes them.
  p.AddApple(4);
  p.CheckOpenNextStage();
  EXPECT_EQ(p.StageClearID, 2u);
  EXPECT_FALSE(Lock(2)->gameObject()->activeSelf());
  EXPECT_TRUE(Lock(3)->gameObject()->activeSelf());
  EXPECT_EQ(LockText(3, "AppleAmount"), "9");
}

}  // namespace
