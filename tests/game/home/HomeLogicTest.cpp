// The home logic on the real cube seen through the real home view: which presses start a drag, which moves
// count, the tap that opens the locked-stage notice and the ones that do not, the overlay screens that
// stop a drag, the choice the cube publishes, and what Dispose leaves behind.
#include <gtest/gtest.h>

#include "engine/ui/UiTreeReader.h"
#include "game/board/CInputController.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CHomeCubeEntity.h"
#include "game/screens/home/CHomeLogicController.h"
#include "game/screens/home/CInfomationStageLockedVM.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/TextUI.h"
#include "tests/game/home/HomeWorld.h"

using namespace mossgrove;

namespace {

// A screen with a panel of its own and nothing on it, standing in for the home screens that come later.
class StandInScreen : public BaseMediator {
 public:
  explicit StandInScreen(const std::string& name) {
    eng::ui::UiTreeOptions options;
    auto asset = std::make_shared<Asset>();
    asset->kind = eng::PackageKind::Ui;
    asset->prefab = eng::ui::UiTreeReader::Parse(R"({"name": ")" + name + R"("})", options);
    SetPanelName(name);
    SetPanel(name, asset);
  }
};

class HomeLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.HasData()) << "no built data folder at " << mtest::BuiltDataDir();
    Data& p = world.Player();
    p.Apple = 3;
    p.StageClearID = 1;
    p.LastSelectedStage = 1;
    camera = world.MakeHomeView();
    ASSERT_NE(camera, nullptr);
    notice.PreloadUI();
    ASSERT_TRUE(world.TickUntil([&] { return notice.bLoaded; }));
    logic = CControllerContainer::Get<CHomeLogicController>();
    logic->LoadObjects();
    ASSERT_TRUE(world.TickUntil([&] { return logic->cube()->gameObject() != nullptr; }));
    centre = camera->WorldToScreenPoint(logic->cube()->cubeStage()->position());
    centre.z = 0;
  }
  void TearDown() override { notice.DestroyAll(); }

  eng::Quat CubeRotation() const { return logic->cube()->cubeStage()->rotation(); }
  void Tap(eng::Vec3 p, double hold = 0.0) {
    logic->HandleMouseDown(p);
    if (hold > 0) world.Wait(hold);
    logic->HandleMouseUp(p);
  }

  home_test::HomeWorld world;
  CInfomationStageLockedVM notice;
  CHomeLogicController* logic = nullptr;
  eng::Camera* camera = nullptr;
  eng::Vec3 centre{0.0f};
};

TEST_F(HomeLogicTest, OnlyAPressOnTheCubeStartsADragAndOnlyLaterLongerMovesTurnIt) {
  const eng::Quat start = CubeRotation();
  logic->HandleMouseDown({5, 5, 0});  // the corner of the screen: no cube there
  EXPECT_FALSE(logic->isRotate());
  logic->HandleMouseMove({60, 5, 0});
  EXPECT_LT(eng::math::Angle(CubeRotation(), start), 1e-3f);
  logic->HandleMouseUp({60, 5, 0});

  logic->HandleMouseDown(centre);
  ASSERT_TRUE(logic->isRotate());
  logic->HandleMouseMove(centre + eng::Vec3(30, 0, 0));  // too soon after the press
  EXPECT_LT(eng::math::Angle(CubeRotation(), start), 1e-3f);
  world.Wait(0.06);
  logic->HandleMouseMove(centre + eng::Vec3(31, 0, 0));  // counts from the press
  EXPECT_LT(eng::math::Angle(CubeRotation(), eng::math::Euler(0, -31 * 1.2f, 0) * start), 0.01f);
  const eng::Quat turned = CubeRotation();
  logic->HandleMouseMove(centre + eng::Vec3(31.6f, 0, 0));  // 0.6 px: too small
  EXPECT_LT(eng::math::Angle(CubeRotation(), turned), 1e-3f);
  logic->HandleMouseUp(centre);
  EXPECT_FALSE(logic->isRotate());
}

TEST_F(HomeLogicTest, AQuickStillTapWhileALockedStageFacesOpensTheNoticeForIt) {
  Tap(centre);  // stage 1 is open
  world.Tick(2);
  EXPECT_FALSE(notice.IsOpen());

  world.Player().LastSelectedStage = 2;
  logic->cube()->SetStage(2);
  world.Wait(0.5);
  Tap(centre, 0.35);  // held too long
  world.Tick(2);
  EXPECT_EQ(notice.State(), eBaseMediatorState::Close);

  logic->HandleMouseDown(centre);
  world.Wait(0.06);
  logic->HandleMouseMove(centre + eng::Vec3(0.6f, 0, 0));  // moved, though too little to turn
  logic->HandleMouseUp(centre);
  world.Tick(2);
  EXPECT_EQ(notice.State(), eBaseMediatorState::Close);

  world.Wait(0.5);
  Tap(centre, 0.1);
  ASSERT_TRUE(world.TickUntil([&] { return notice.IsOpen(); }));
  EXPECT_EQ(notice.stage(), 2u);
  EXPECT_EQ(notice.stageText()->Content(), "Stage 2");
  EXPECT_EQ(notice.appleAmountText()->Content(), "3");
  EXPECT_EQ(notice.appleRequiredText()->Content(), "/8");
  // The tap also snapped the cube in place: the same stage is chosen again.
  world.Wait(0.25);
  EXPECT_EQ(world.Player().LastSelectedStage, 2u);
  EXPECT_GE(world.Plays("SE_03"), 1);

  // While the notice stands over the cube, presses through it neither turn nor tap the cube.
  const eng::Quat before = CubeRotation();
  logic->HandleMouseDown(centre);
  EXPECT_FALSE(logic->isRotate());
  notice.OnButtonOK_Click();
  logic->HandleMouseUp(centre);
  ASSERT_TRUE(world.TickUntil([&] { return notice.State() == eBaseMediatorState::Close; }));
  EXPECT_LT(eng::math::Angle(CubeRotation(), before), 1e-3f);
}

TEST_F(HomeLogicTest, AnOpenOverlayScreenStopsTheDragButTheReleaseStillSnaps) {
  StandInScreen settings(Panel_Name::HomeSetting);
  logic->HandleMouseDown(centre);
  world.Wait(0.06);
  logic->HandleMouseMove(centre + eng::Vec3(40, 0, 0));
  const eng::Quat turned = CubeRotation();
  settings.ForceOpen();
  ASSERT_TRUE(logic->IsLockRotate());
  logic->HandleMouseMove(centre + eng::Vec3(80, 0, 0));
  EXPECT_LT(eng::math::Angle(CubeRotation(), turned), 1e-3f);
  logic->HandleMouseUp(centre + eng::Vec3(80, 0, 0));
  world.Wait(0.25);
  // 48° to the right snaps to the next face: stage 6.
  EXPECT_LT(eng::math::Angle(CubeRotation(), eng::math::Euler(0, -90, 0)), 0.01f);
  EXPECT_EQ(world.Player().LastSelectedStage, 6u);
  // A press while the screen is open is not taken at all.
  logic->HandleMouseDown(centre);
  EXPECT_FALSE(logic->isRotate());
  settings.ForceClose();
  EXPECT_FALSE(logic->IsLockRotate());
  settings.DestroyAll();
}

TEST_F(HomeLogicTest, EveryChosenStageBecomesTheLastSelectedAndIsLoggedAClosedOneTwice) {
  logic->HandleMouseDown(centre);
  world.Wait(0.06);
  logic->HandleMouseMove(centre + eng::Vec3(-80, 0, 0));  // to the left: face 2 comes round
  logic->HandleMouseUp(centre + eng::Vec3(-80, 0, 0));
  world.Wait(0.25);
  EXPECT_EQ(world.Player().LastSelectedStage, 2u);
  EXPECT_EQ(world.Events(AnalyticsID::H_2_1_Select_Stage), 1);
  EXPECT_EQ(world.Events(AnalyticsID::H_2_2_Select_StageNotOpen), 1);
  logic->HandleMouseDown(centre);
  world.Wait(0.06);
  logic->HandleMouseMove(centre + eng::Vec3(80, 0, 0));
  logic->HandleMouseUp(centre + eng::Vec3(80, 0, 0));
  world.Wait(0.25);
  EXPECT_EQ(world.Player().LastSelectedStage, 1u);
  EXPECT_EQ(world.Events(AnalyticsID::H_2_1_Select_Stage), 2);
  EXPECT_EQ(world.Events(AnalyticsID::H_2_2_Select_StageNotOpen), 1);
}

TEST_F(HomeLogicTest, DisposeDestroysTheCubeAndRemovesTheInputControllerItUsed) {
  ASSERT_NE(CControllerContainer::Peek<CInputController>(), nullptr);
  EXPECT_FALSE(CControllerContainer::Peek<CInputController>()->IsMouseOverUI(0));  // the UI check is off
  CControllerContainer::Destroy(logic);
  EXPECT_EQ(CControllerContainer::Peek<CHomeLogicController>(), nullptr);
  EXPECT_EQ(CControllerContainer::Peek<CInputController>(), nullptr);
  world.Tick(2);
  EXPECT_EQ(eng::World::ActiveScene().FindByName("HomeCube"), nullptr);
}

}  // namespace
