// The desktop's keys through the whole game: Escape as the back action (home with nothing open does
// nothing; a screen over home closes; in a course it opens the in-game menu and closes it again; a screen
// without a way back takes the press), and Enter or space pressing the clear screen's forward buttons on
// to its summary, where Enter is Next; in the tutorial Escape takes no step and Enter is the overlay's OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "game/data/CSVTutorial.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CClearVM.h"
#include "game/tutorial/CTutorialController.h"
#include "game/ui/BaseMediator.h"
#include "game/ui/CKeyboardActions.h"
#include "game/ui/ElementBaseUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void Boot() {
    run = std::make_unique<GameSceneRun>(mtest::ScratchDir("e2e-keyboard"), GameSceneRun::Options{});
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach its home scene";
    run->Wait(1.0);  // the home screen's opening slide
  }
  void TearDown() override { run.reset(); }

  void Press(eng::KeyCode key) {
    run->finger.KeyDown(key);
    run->Frame();
    run->finger.KeyUp(key);
    run->Frame();
  }
  static std::vector<std::string> OpenScreens() {
    std::vector<std::string> names;
    for (BaseMediator* m : UIManager::Instance()->openList())
      if (m && m->IsOpen()) names.push_back(m->PanelName());
    return names;
  }
  static bool IsOpen(const char* name) {
    BaseMediator* m = GameSceneRun::Screen(name);
    return m && m->IsOpen();
  }
  bool Tap(const char* screen, const char* button) {
    BaseMediator* m = GameSceneRun::Screen(screen);
    ElementBaseUI* e = m && m->panel() ? m->panel()->GetElementBase(button) : nullptr;
    return e && run->TapElement(e->ElementObj());
  }

  std::unique_ptr<GameSceneRun> run;
};

TEST_F(Keyboard, EscapeAtHomeWithNothingOpenDoesNothingAndClosesTheScreenOnTopOfHome) {
  const std::vector<std::string> before = OpenScreens();
  ASSERT_EQ(CKeyboardActions::TopScreen(*UIManager::Instance()), nullptr)
      << "a screen is open over home at the start";
  Press(eng::KeyCode::Escape);
  run->Wait(1.0);
  EXPECT_EQ(OpenScreens(), before) << "Escape at home changed what is open";
  EXPECT_TRUE(GameSceneRun::AtHome());

  for (const char* button : {"(Button)Setting", "(Button)Character"}) {
    ASSERT_TRUE(Tap(Panel_Name::Home, button)) << button;
    ASSERT_TRUE(run->Until([] { return CKeyboardActions::TopScreen(*UIManager::Instance()) != nullptr; }, 90))
        << button << " opened no screen";
    run->Wait(1.0);
    const std::string opened = CKeyboardActions::TopScreen(*UIManager::Instance())->PanelName();
    Press(eng::KeyCode::Escape);
    EXPECT_TRUE(run->Until([&] { return !IsOpen(opened.c_str()); }, 90))
        << "Escape left " << opened << " open";
    run->Wait(1.0);
    EXPECT_EQ(OpenScreens(), before) << "after " << opened << " closed";
  }
}

TEST_F(Keyboard, EscapeInACourseOpensTheInGameMenuAndClosesItAgain) {
  ASSERT_TRUE(run->PlayCourse(11));
  ASSERT_FALSE(IsOpen(Panel_Name::Panel_Game_Settings));
  Press(eng::KeyCode::Escape);
  ASSERT_TRUE(run->Until([] { return IsOpen(Panel_Name::Panel_Game_Settings); }, 60))
      << "Escape in the course did not open the in-game menu";
  run->Wait(1.0);
  Press(eng::KeyCode::Escape);
  EXPECT_TRUE(run->Until([] { return !IsOpen(Panel_Name::Panel_Game_Settings); }, 60))
      << "a second Escape did not close the menu";
  run->Wait(1.0);
  EXPECT_TRUE(IsOpen(Panel_Name::Game)) << "the HUD went with the menu";
  EXPECT_TRUE(GameSceneRun::InPuzzle());
  // Enter and space never press Finish: with nothing over the HUD they do nothing.
  Press(eng::KeyCode::Return);
  Press(eng::KeyCode::Space);
  run->Wait(0.5);
  EXPECT_TRUE(GameSceneRun::InPuzzle());
  EXPECT_FALSE(IsOpen(Panel_Name::Panel_Game_Settings));
}

TEST_F(Keyboard, EnterStepsTheClearScreenOnToItsSummaryAndEscapeThereTakesThePressAndDoesNothing) {
  // The checker's routes read the tables on their own: before the game runs.
  run.reset();
  const auto routes = gamerun::Routes(11);
  ASSERT_FALSE(routes.empty());
  Boot();
  ASSERT_TRUE(run->PlayCourse(11));
  ASSERT_EQ(run->Place(gamerun::Placement(routes.front())), "");
  ASSERT_TRUE(run->PressFinish());
  auto* clear = GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear);
  ASSERT_TRUE(run->Until([&] { return clear && clear->IsOpen(); }, 600)) << "no clear";
  run->Wait(2.0);
  const CClearVM::eSubPanel first = clear->Shown();
  ASSERT_NE(first, CClearVM::eSubPanel::None);
  // The clear screen has no way back: Escape neither moves it on nor opens the menu beneath.
  Press(eng::KeyCode::Escape);
  run->Wait(1.0);
  EXPECT_EQ(clear->Shown(), first);
  EXPECT_TRUE(clear->IsOpen());
  EXPECT_FALSE(IsOpen(Panel_Name::Panel_Game_Settings));
  // Enter and space take it on, through the reward offer (its cancel is Escape), to the summary.
  for (int step = 0; step < 12 && clear->Shown() != CClearVM::eSubPanel::ClearStage; ++step) {
    Press(IsOpen(Panel_Name::GameAds) ? eng::KeyCode::Escape
                                      : (step % 2 ? eng::KeyCode::Space : eng::KeyCode::Return));
    run->Wait(1.5);
  }
  ASSERT_EQ(clear->Shown(), CClearVM::eSubPanel::ClearStage) << "Enter and space did not reach the summary";
  if (!clear->IsNextInteractable()) GTEST_SKIP() << "the summary offers no Next after course 11";
  Press(eng::KeyCode::Return);
  EXPECT_TRUE(run->Until([] { return GameSceneRun::InPuzzle() && GameSceneRun::TrayReady(); }, 3000))
      << "Enter on the summary did not start the next course";
  EXPECT_EQ(CStageCourseModel::CourseID, 12u);
}

TEST_F(Keyboard, InTheTutorialEscapeTakesNoStepAndOpensNoMenuWhileEnterIsTheOverlaysOK) {
  run.reset();
  GameSceneRun::Options o;
  o.returning = false;  // the very first start: the tutorial course
  run = std::make_unique<GameSceneRun>(mtest::ScratchDir("e2e-keyboard-tutorial"), o);
  CSplashScreen::LoadFirstScene();
  ASSERT_TRUE(run->WaitForPuzzle()) << "the first start did not reach the tutorial course";
  auto step = [] {
    auto* t = CControllerContainer::Peek<CTutorialController>();
    return t && t->TutorialStep() && !t->IsChanging() ? t->TutorialStep()->id : 0u;
  };
  ASSERT_TRUE(run->Until([&] { return step() != 0 && IsOpen(Panel_Name::Tutorial); }, 600));
  run->Wait(1.0);
  const uint32_t first = step();
  Press(eng::KeyCode::Escape);
  run->Wait(1.0);
  EXPECT_EQ(step(), first) << "Escape moved the tutorial on";
  EXPECT_FALSE(IsOpen(Panel_Name::Panel_Game_Settings)) << "Escape opened the menu under the tutorial";
  Press(eng::KeyCode::Return);
  EXPECT_TRUE(run->Until([&] { return step() != 0 && step() != first; }, 300))
      << "Enter did not press the overlay's OK";
}

}  // namespace
