// The home loop through the whole game, by scripted touches only (tests/e2e/GameSceneRun.h): the start
// lands on home with the stage last chosen facing; a drag turns the cube about one axis, snaps it with
// "SE_03" and chooses the facing stage 0.2 s after the release; a tap on a locked face opens the notice;
// a tap on an opened course starts it; the course is cleared with the checker's route and the clear
// screen's Home comes back to the cube with the new apples; quitting and starting again shows the same
// record. With MOSSGROVE_HOME_OUT set to a folder (and a display, e.g. SDL's offscreen driver) pictures of
// home on stage 1, on the locked stage 2 and of the notice are written there, in English and Japanese.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "game/board/CCourseLoader.h"
#include "game/data/CSVStage.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/home/CHomeCourseComponent.h"
#include "game/screens/home/CHomeCubeEntity.h"
#include "game/screens/home/CHomeLogicController.h"
#include "game/screens/home/CHomeSceneVM.h"
#include "game/screens/home/CInfomationStageLockedVM.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"
#include "tools/coursecheck/CourseCheck.h"

using namespace mossgrove;
using gamerun::GameSceneRun;

namespace {

constexpr double kFrame = 1.0 / 30.0;

using gamerun::FirstRoute;

class HomeLoop : public ::testing::Test {
 protected:
  void Start(eLanguage lang) {
    GameSceneRun::Options o;
    o.language = lang;
    o.draw = !Out().empty();
    run = std::make_unique<GameSceneRun>(prefs, o);
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach home";
    ASSERT_TRUE(run->Until([&] { return hud() && hud()->IsOpen() && cube() && cube()->gameObject(); }));
    ASSERT_TRUE(run->Until([] { return !LoadingUI::Instance()->IsOpen(); }));
    run->Frames(3);
  }
  static std::string Out() {
    const char* out = std::getenv("MOSSGROVE_HOME_OUT");
    return out ? out : "";
  }
  void Shot(const std::string& name) {
    if (Out().empty() || !run->drawing) return;
    std::filesystem::create_directories(Out());
    run->Frames(3);
    EXPECT_TRUE(run->Capture((std::filesystem::path(Out()) / name).string())) << name;
  }

  static CHomeSceneVM* hud() { return GameSceneRun::Screen<CHomeSceneVM>(Panel_Name::Home); }
  static CInfomationStageLockedVM* notice() {
    return GameSceneRun::Screen<CInfomationStageLockedVM>(Panel_Name::InformationStageLocked);
  }
  static CHomeCubeEntity* cube() {
    auto* logic = CControllerContainer::Peek<CHomeLogicController>();
    return logic ? logic->cube() : nullptr;
  }
  static eng::Quat CubeRotation() { return cube()->cubeStage()->rotation(); }
  static bool Facing(uint32_t stage) {
    const auto& e = CHomeCubeEntity::stageRotateValue[stage - 1];
    return eng::math::Angle(CubeRotation(), eng::math::Euler(e[0], e[1], e[2])) < 0.05f;
  }
  eng::Vec2 CubeOnScreen() const { return GameSceneRun::ScreenOf(cube()->cubeStage()->position()); }
  std::string LockText(uint32_t face, const char* label) const {
    eng::Transform* t = cube()->cubeStage()->Find(std::to_string(face) + "/Lock/" + label);
    auto* text = t ? t->gameObject()->GetComponent<eng::TextMesh>() : nullptr;
    return text ? text->text() : "<none>";
  }
  /// Turns the cube by one sideways finger drag of `dx` pixels (a little upward drift in it too).
  void TurnBy(float dx) {
    const eng::Vec2 from = CubeOnScreen();
    run->Drag(from, from + eng::Vec2(dx, std::fabs(dx) * 0.25f), 8);
  }
  bool TapNamed(BaseMediator* screen, const std::string& name) {
    eng::GameObject* found = nullptr;
    if (eng::GameObject* root = screen ? screen->Panelobj() : nullptr)
      root->ForEachInTree([&](eng::GameObject& g) {
        if (!found && g.name() == name && g.activeInHierarchy()) found = &g;
      });
    return run->TapElement(found);
  }

  std::filesystem::path prefs = mtest::ScratchDir("e2e-home");
  std::unique_ptr<GameSceneRun> run;
};

TEST_F(HomeLoop, TurnTapPlayComeHomeAndFindTheSameRecordAfterARestart) {
  const std::vector<gamerun::Piece> route = FirstRoute(11);
  ASSERT_FALSE(route.empty());
  Start(eLanguage::English);
  Data& player = run->player();
  EXPECT_EQ(player.StageClearID, 1u);
  EXPECT_TRUE(Facing(player.LastSelectedStage));
  EXPECT_EQ(hud()->stageNumText()->Content(), "Stage 1");
  Shot("home_stage1_en.png");

  // A drag to the left, drifting up a little, turns the cube about its vertical axis only.
  const int snapsBefore = static_cast<int>(GameSceneRun::audio()->PlaysOf("SE_03").size());
  const eng::Vec2 from = CubeOnScreen();
  run->finger.TouchDown(0, from);
  run->Frame();
  bool level = true;
  for (int i = 1; i <= 8; ++i) {
    run->finger.TouchMove(0, from + eng::Vec2(-11.0f * i, 3.0f * i));
    run->Frame();
    level = level && std::fabs(cube()->cubeStage()->up().y - 1.0f) < 1e-4f;
  }
  EXPECT_TRUE(level) << "the drag tilted the cube";
  EXPECT_FALSE(Facing(1));
  run->finger.TouchUp(0, from + eng::Vec2(-88, 24));
  run->Frame();
  const double released = eng::Time::time();
  auto snaps = GameSceneRun::audio()->PlaysOf("SE_03");
  ASSERT_EQ(static_cast<int>(snaps.size()), snapsBefore + 1);
  EXPECT_NEAR(snaps.back().gameTime, released, kFrame + 1e-6);
  ASSERT_TRUE(run->Until([&] { return player.LastSelectedStage == 2; }, 30));
  EXPECT_NEAR(eng::Time::time() - released, 0.2, kFrame + 1e-6);
  EXPECT_TRUE(Facing(2));
  EXPECT_EQ(hud()->stageNumText()->Content(), "Stage 2");
  EXPECT_EQ(LockText(2, "AppleAmount"), "0");
  EXPECT_EQ(LockText(2, "AppleRequired"), "/" + std::to_string(CSV::CSVStage::Get(2)->AppleRequired));
  Shot("home_stage2_locked_en.png");

  // A tap on the locked face opens the notice.
  run->Tap(CubeOnScreen());
  ASSERT_TRUE(run->Until([&] { return notice()->IsOpen(); }, 60));
  EXPECT_EQ(notice()->stageText()->Content(), "Stage 2");
  EXPECT_EQ(notice()->appleAmountText()->Content(), "0");
  EXPECT_EQ(notice()->appleRequiredText()->Content(),
            "/" + std::to_string(CSV::CSVStage::Get(2)->AppleRequired));
  Shot("notice_en.png");
  ASSERT_TRUE(TapNamed(notice(), "(Button)OK"));
  ASSERT_TRUE(run->Until([&] { return notice()->State() == eBaseMediatorState::Close; }, 60));
  EXPECT_TRUE(Facing(2)) << "the tap on OK turned the cube";

  // Back to stage 1 and into its first course by a tap on the list.
  run->Wait(0.3);
  TurnBy(88);
  ASSERT_TRUE(run->Until([&] { return player.LastSelectedStage == 1; }, 30));
  ASSERT_EQ(hud()->courseList().front()->course()->id, 11u);
  ASSERT_TRUE(run->TapElement(hud()->courseList().front()->panel()->ElementObj()));
  EXPECT_EQ(CStageCourseModel::CourseID, 11u);
  ASSERT_TRUE(run->WaitForPuzzle()) << "the game scene of course 11 did not reach Puzzle";

  // Clear it with the checker's first route; the clear screen's way home.
  ASSERT_EQ(run->Place(route), "");
  ASSERT_TRUE(run->PressFinish());
  auto clear = [] { return GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear); };
  ASSERT_TRUE(run->Until([&] { return clear() && clear()->IsOpen(); }, 600)) << "no clear";
  EXPECT_EQ(player.Apple, 1);
  // Through whatever the clear shows (the course cleared, a medal) and the offer to the summary's Home.
  bool home = false;
  for (int step = 0; step < 20 && !home; ++step) {
    run->Frames(3);
    BaseMediator* offer = GameSceneRun::Screen(Panel_Name::GameAds);
    if (offer && offer->IsOpen()) {
      TapNamed(offer, "(Button)Cancel_EN");
      continue;
    }
    home = clear()->Shown() == CClearVM::eSubPanel::ClearStage && TapNamed(clear(), "(Button)Home");
    if (!home)
      for (const char* ok :
           {"(Button)ClearCourseOK", "(Button)GetMedalOK", "(Button)CharacterOK", "(Button)NextStageOK"})
        if (TapNamed(clear(), ok)) break;
  }
  ASSERT_TRUE(home) << "the clear screen's summary with Home was not reached";
  ASSERT_TRUE(
      run->Until([&] { return GameSceneRun::AtHome() && hud() && cube() && cube()->gameObject(); }, 900));
  ASSERT_TRUE(run->Until([&] { return hud()->stage() == 1; }, 60));
  EXPECT_TRUE(Facing(1));
  EXPECT_EQ(hud()->appleAmountText()->Content(), "1");
  EXPECT_EQ(hud()->stageAppleAmountText()->Content(), "1");
  EXPECT_EQ(hud()->courseList().front()->courseAppleAmount1()->Content(), "1");
  EXPECT_EQ(LockText(2, "AppleAmount"), "1");
  ASSERT_TRUE(run->Until([] { return !LoadingUI::Instance()->IsOpen(); }));
  Shot("home_after_clear_en.png");
  const int medals = player.Medal;
  const uint32_t opened = player.StageClearID;

  // Turn to the locked stage 2 and quit: the next start faces it, with the same record.
  TurnBy(-88);
  ASSERT_TRUE(run->Until([&] { return player.LastSelectedStage == 2; }, 30));
  run.reset();
  Start(eLanguage::English);
  Data& again = run->player();
  EXPECT_EQ(again.Apple, 1);
  EXPECT_EQ(again.Medal, medals);
  EXPECT_EQ(again.StageClearID, opened);
  EXPECT_EQ(again.LastSelectedStage, 2u);
  EXPECT_TRUE(Facing(2));
  EXPECT_EQ(hud()->stageNumText()->Content(), "Stage 2");
  EXPECT_EQ(hud()->appleAmountText()->Content(), "1");
  ASSERT_NE(again.Stages.GetCourse(11), nullptr);
  EXPECT_EQ(again.Stages.GetCourse(11)->AppleCollected, 1);
}

TEST_F(HomeLoop, InJapaneseTheHomeAndTheNoticeSpeakJapanese) {
  Start(eLanguage::Japanese);
  Shot("home_stage1_ja.png");
  TurnBy(-88);
  ASSERT_TRUE(run->Until([&] { return run->player().LastSelectedStage == 2; }, 30));
  Shot("home_stage2_locked_ja.png");
  run->Tap(CubeOnScreen());
  ASSERT_TRUE(run->Until([&] { return notice()->IsOpen(); }, 60));
  eng::Transform* card = notice()->Panelobj()->transform()->Find("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->Find("(Text)Message_JP")->gameObject()->activeInHierarchy());
  EXPECT_FALSE(card->Find("(Text)Message_EN")->gameObject()->activeInHierarchy());
  EXPECT_EQ(notice()->stageText()->Content(), "Stage 2");
  Shot("notice_ja.png");
  ASSERT_TRUE(TapNamed(notice(), "(Button)Close"));
  ASSERT_TRUE(run->Until([&] { return notice()->State() == eBaseMediatorState::Close; }, 60));
}

}  // namespace
