// The game scene's screens on their real panels (read from assets/ui/panel): the cooldown's count and the
// ready-go sequence against the clock, the clear screen's sub-panels and messages for each kind of rating
// and its medal queue, Next's stage rule on both result screens, the HUD's course label and medals, and the
// reward offer's view button, which waits for a loaded video and ignores a video closed early.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"
#include "game/data/CStageCourseModel.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CCooldownVM.h"
#include "game/screens/game/CGameAdVM.h"
#include "game/screens/game/CGameSceneVM.h"
#include "game/screens/game/CLoseVM.h"
#include "game/screens/game/CReadyGoVM.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAdManager.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "tests/game/ui/GameTestSupport.h"
#include "tests/support/Tables.h"

using namespace mossgrove;
using S = eClearStatus;

namespace {

// Source reads a shipped panel's text, which the fixture writes into its test world so that the
// screens load their real layout beside small course and stage tables. A test sets the player's
// record and the current course, loads a screen, enters one of its modes and then reads the
// panel's objects, texts and logged events. The order matters, because the screens take the course
// and the player from shared state and not from arguments. Timed screens are stepped by the
// simulated clock, with checks placed just before and after each expected moment.
std::string Source(const std::string& panel) {
  std::ifstream in(mtest::SourceDir() / "assets" / "ui" / "panel" / (panel + ".x.json"));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeManagers();
    for (const char* p : {"Panel_Cooldown", "Panel_ReadyGo", "Panel_Game_Clear", "Panel_Game_Lose",
                          "Panel_Game_Ads", "Panel_Game"})
      world.WritePanel(p, Source(p));
    world.Player();
    // Ids below 10 get a leading zero in their file names: course 1 gives "Tunnel_01", course 23
    // gives "Tunnel_23".
    auto course = [](uint32_t id, uint32_t end, uint32_t next, uint32_t stage, uint32_t tutorial, int longest,
                     int patterns) {
      const std::string n = id < 10 ? "0" + std::to_string(id) : std::to_string(id);
      return mtest::CourseRow{.id = id,
                              .EndNode = end,
                              .NextCourse = next,
                              .StageID = stage,
                              .TutorialID = tutorial,
                              .TunelFileName = "Tunnel_" + n,
                              .NodeFileName = "Node_" + n,
                              .BackgroundImage = "C",
                              .LongestRoad = longest,
                              .MaxPattern = patterns};
    };
    // The rows cover each kind of Next: 23 leads to 24 inside stage 2, 24 leads to 31 across into
    // stage 3, and 26 has 0, no next course. Course 1 is the tutorial, marked by its TutorialID.
    CSV::CSVCourse::InitDataMap(
        mtest::Courses({course(1, 4, 11, 1, 1, 0, 0), course(23, 6, 24, 2, 0, 8, 7),
                        course(24, 8, 31, 2, 0, 10, 32), course(26, 11, 0, 2, 0, 11, 9),
                        course(31, 8, 32, 3, 0, 10, 32)})
            .text());
    CSV::CSVStage::InitDataMap(
        mtest::Stages(
            {{1, 0, "B4DD43", "A1", "S1"}, {2, 8, "F4CF19", "A2", "S2"}, {3, 20, "F99D30", "A3", "S3"}})
            .text());
  }
  template <class T>
  T& Load(T& screen) {
    // Loading takes frames, so a screen's elements can be used only after this returns. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    screen.PreloadUI();
    EXPECT_TRUE(world.TickUntil([&] { return screen.bLoaded; }));
    return screen;
  }
  /// Shown within the panel (whether the screen itself is open is asked apart).
  static bool Shown(BaseMediator& s, const char* path) {
    eng::Transform* t = s.Panelobj()->transform()->Find(path);
    if (!t) return false;
    // An object is visible only if it and its parents are active, so the walk goes up from it and
    // stops short of the panel's root. That leaves the open or closed state of the screen out of
    // the answer, and lets tests look at a screen they never opened.
    for (eng::GameObject* g = t->gameObject(); g && g != s.Panelobj(); g = g->parentObject())
      if (!g->activeSelf()) return false;
    return true;
  }
  static std::string TextAt(BaseMediator& s, const char* path) {
    eng::Transform* t = s.Panelobj()->transform()->Find(path);
    auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  // Counts over the whole test so far, so a later check includes the events of earlier steps.
  int Logged(const char* id) const {
    int n = 0;
    for (const auto& e : world.analytics->events)
      if (e == id) ++n;
    return n;
  }
  void Course(uint32_t id) { ASSERT_TRUE(CStageCourseModel::SetCourse(id)); }
  /// Whether the clear screen (opened) and the lose screen (bound) offer Next on `course` with the player's
  /// StageClearID at `stageClear`.
  std::pair<bool, bool> NextOnBothScreens(uint32_t course, uint32_t stageClear) {
    // The record and the course are set before the screens load, so both screens judge the same
    // state.
    world.Player().StageClearID = stageClear;
    Course(course);
    CClearVM clear;
    CLoseVM lose;
    Load(clear);
    Load(lose);
    clear.Open();
    std::pair<bool, bool> next{clear.IsNextInteractable(), lose.IsNextInteractable()};
    // Callers run several cases in one test, so both screens are taken down before the next pair
    // is made.
    clear.DestroyAll();
    lose.DestroyAll();
    return next;
  }

  gtest_game::GameWorld world{"game-screens"};
};

TEST_F(GameScreens, TheCooldownShowsEachWholeSecondAndAnOptionalWordThenFinishesAndCloses) {
  CCooldownVM cooldown;
  Load(cooldown);
  // Both rounds run on the same screen, which also shows that a finished cooldown can be started
  // again.
  for (const std::string word : {"", "Go!"}) {
    std::vector<std::pair<std::string, double>> seen;
    int finished = 0;
    // Lives for one round only, so the second round's finish is not counted by the first round's
    // subscription as well.
    eng::DisposableGroup subs;
    cooldown.OnCountDownFinished().Subscribe([&](eng::Unit) { ++finished; }, subs);
    cooldown.Init(3, word);
    cooldown.Open();
    const double t0 = eng::Time::time();
    cooldown.Begin();
    std::string last;
    // The longest round takes four seconds; the limit of six ends the loop if the finish never
    // comes, and the checks below then fail.
    while (finished == 0 && eng::Time::time() - t0 < 6) {
      // A text is noted only when it changes, together with its time. The first look comes before
      // the first frame, so "3" is recorded at 0 s.
      if (cooldown.Shown() != last) seen.emplace_back(last = cooldown.Shown(), eng::Time::time() - t0);
      world.Tick();
    }
    std::vector<std::string> shown;
    for (auto& [s, t] : seen) shown.push_back(s);
    std::vector<std::string> want{"3", "2", "1"};
    if (!word.empty()) want.push_back(word);
    EXPECT_EQ(shown, want);
    // Entry i must appear at second i, give or take a thirtieth of a second, since the text can
    // change only when a frame runs.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i].second, double(i), 1.0 / 30 + 1e-6);
    // Each entry stays for one second, the word included: "3", "2", "1" end at 3 s, and with "Go!"
    // the count ends at 4 s.
    EXPECT_NEAR(eng::Time::time() - t0, double(want.size()), 1.0 / 30 + 1e-6);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cooldown.IsOpen());
    // Closing does not clear the text, so the last thing shown can still be read.
    EXPECT_EQ(TextAt(cooldown, "(Text)Cooldown"), want.back());
  }
}

TEST_F(GameScreens, ReadyAndGoSlideInOnTheirScheduleAndTheCountEndsAfterOnePointSixSeconds) {
  CReadyGoVM ready;
  Load(ready);
  int finished = 0;
  double finishedAt = -1;
  eng::DisposableGroup subs;
  const double t0 = eng::Time::time();
  ready.OnCountDownFinished().Subscribe(
      [&](eng::Unit) {
        ++finished;
        // The time is taken inside the callback, because the test looks at the screen only at a
        // few moments and could not tell from those when the count ended.
        finishedAt = eng::Time::time() - t0;
      },
      subs);
  ready.Open();
  ready.Begin();
  auto x = [](ImageUI* img) { return img->rectTransform()->anchoredPosition().x; };
  // Both pictures wait at 900, to the right, from the moment the sequence begins.
  EXPECT_FLOAT_EQ(x(ready.ImgReady()), 900.0f);
  EXPECT_FLOAT_EQ(x(ready.ImgGo()), 900.0f);
  // Just short of Ready's delay of 0.2 s, so it must not have moved yet.
  world.sim.RunSeconds(0.19);
  EXPECT_FLOAT_EQ(x(ready.ImgReady()), 900.0f);  // Ready waits 0.2 s
  world.sim.RunSeconds(0.34);                    // 0.53 s
  EXPECT_NEAR(x(ready.ImgReady()), -4.0f, 0.01f);
  EXPECT_GT(x(ready.ImgGo()), 0.0f);  // Go is on its way
  world.sim.RunSeconds(0.3);          // 0.83 s
  EXPECT_NEAR(x(ready.ImgGo()), -2.0f, 0.01f);
  // The background holds still while both words come in; it leaves only at the end.
  EXPECT_FLOAT_EQ(x(ready.ImgBackground()), 0.0f);
  EXPECT_TRUE(ready.IsOpen());
  // The steps add up to 0.19 + 0.34 + 0.3 + 0.9 = 1.73 s, a little past the end at 1.6 s, so the
  // background has left and the screen has closed itself.
  world.sim.RunSeconds(0.9);  // 1.73 s
  EXPECT_NEAR(x(ready.ImgBackground()), -1200.0f, 0.01f);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(finishedAt, 1.6, 1.0 / 30 + 1e-6);
  EXPECT_FALSE(ready.IsOpen());
}

struct ClearCase {
  const char* name;
  std::vector<S> statuses;
  CClearVM::eSubPanel panel;
  const char* message;    // the course-cleared text, or the medal picture shown first
  bool summaryAppleLine;  // the summary's "Get an apple!" line after the offer
};

class ClearScreenCases : public GameScreens, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearScreenCases, TheRatingChoosesTheFirstPanelItsMessageAndTheSummarysAppleLine) {
  const ClearCase& c = GetParam();
  Course(23);
  CClearVM clear;
  Load(clear);
  // The expected panel also picks the way in: medal ratings enter through EnterClearGetMedal and
  // the others through EnterClearCouse, and `message` is read differently for each.
  const bool medal = c.panel == CClearVM::eSubPanel::GetMedal;
  if (medal)
    clear.EnterClearGetMedal(c.statuses);
  else
    clear.EnterClearCouse(c.statuses);
  clear.Open();
  EXPECT_EQ(clear.Shown(), c.panel);
  // Counting the visible panels catches a panel left on from another mode, which checking only the
  // expected one would miss.
  int visiblePanels = 0;
  for (const char* p :
       {"Background/Panel_ClearCourse", "Background/Panel_GetMedal", "Background/Panel_OpenCharacter",
        "Background/Panel_OpenNextStage", "Background/Panel_ClearStage"})
    visiblePanels += Shown(clear, p);
  EXPECT_EQ(visiblePanels, 1);
  if (medal)
    EXPECT_TRUE(Shown(clear, (std::string("Background/Panel_GetMedal/") + c.message).c_str())) << c.message;
  else
    EXPECT_EQ(TextAt(clear, "Background/Panel_ClearCourse/(Text)ClearCourse_Content"), c.message);
  // The summary is entered straight after the first panel, without pressing OK, so its apple line
  // depends on what that first step left of the ratings.
  clear.EnterClearStage();
  EXPECT_EQ(clear.Shown(), CClearVM::eSubPanel::ClearStage);
  EXPECT_EQ(Shown(clear, "Background/Panel_ClearStage/(Text)ClearStage_Content"), c.summaryAppleLine);
}

// The name becomes part of the test's name, so each case needs its own, made of letters and digits
// only.
std::string RatingName(const ::testing::TestParamInfo<ClearCase>& p) {
  return p.param.name;
}

// Normal by itself gives the apple. When Exists or OverApple follows it, that second rating
// chooses the message and the summary drops its apple line.
INSTANTIATE_TEST_SUITE_P(
    Ratings, ClearScreenCases,
    ::testing::Values(
        ClearCase{"NewRoute", {S::Normal}, CClearVM::eSubPanel::ClearCourse, "Get an apple!", true},
        ClearCase{"RouteRunBefore",
                  {S::Normal, S::Exists},
                  CClearVM::eSubPanel::ClearCourse,
                  "This route has already been cleared.",
                  false},
        ClearCase{"ApplesAllGiven",
                  {S::Normal, S::OverApple},
                  CClearVM::eSubPanel::ClearCourse,
                  "You can not get an apple \nat this stage any more.",
                  false},
        // The queue has been emptied by the medal panels, so the summary shows the apple line.
        ClearCase{"Purple", {S::GetMedal2}, CClearVM::eSubPanel::GetMedal, "(Image)Medal2_EN", true},
        ClearCase{"OverAppleThenRed", {S::OverApple, S::GetMedal3}, CClearVM::eSubPanel::GetMedal, "", true}),
    RatingName);

TEST_F(GameScreens, TwoMedalsShowTwoMedalPanelsThenTheNewCharacterIsAskedForOnce) {
  Course(23);
  world.Player().Medal = 6;  // enough for the second character
  CClearVM clear;
  Load(clear);
  // The ratings are shown in the order given, one panel each; OK moves on to the next.
  clear.EnterClearGetMedal({S::GetMedal1, S::GetMedal2});
  clear.Open();
  EXPECT_TRUE(Shown(clear, "Background/Panel_GetMedal/(Image)Medal1_EN"));
  EXPECT_FALSE(Shown(clear, "Background/Panel_GetMedal/(Image)Medal1_JP"));
  clear.OnClickGetMedalOK();
  EXPECT_TRUE(Shown(clear, "Background/Panel_GetMedal/(Image)Medal2_EN"));
  EXPECT_FALSE(Shown(clear, "Background/Panel_GetMedal/(Image)Medal1_EN"));
  // One event for each medal panel shown, so the second panel brings the total to two.
  EXPECT_EQ(Logged(AnalyticsID::P_4_2_WinMedal), 2);
  clear.OnClickGetMedalOK();  // the queue is empty: the rabbit (character 1) opens
  EXPECT_EQ(clear.Shown(), CClearVM::eSubPanel::OpenCharacter);
  EXPECT_TRUE(Shown(clear, "Background/Panel_OpenCharacter/(Image)Char2_EN"));
  // Characters count from 0 and their pictures from 1, so index 1 goes with "Char2".
  EXPECT_EQ(world.Player().selectedIndexCharacter, 1);
}

TEST_F(GameScreens, InJapaneseTheMedalPanelShowsTheJapanesePictureAndTheStageTitleHasNoSpace) {
  // Set before the screen loads and enters a mode, as the pictures and texts are chosen then.
  world.Player().SetLangauge(eLanguage::Japanese);
  world.Player().StageClearID = 2;
  Course(23);
  CClearVM clear;
  Load(clear);
  clear.EnterClearGetMedal({S::GetMedal2});
  EXPECT_TRUE(Shown(clear, "Background/Panel_GetMedal/(Image)Medal2_JP"));
  EXPECT_FALSE(Shown(clear, "Background/Panel_GetMedal/(Image)Medal2_EN"));
  clear.EnterOpenNextStage();
  // The titles of both languages are filled in whichever one is in use, so both can be read here;
  // only the Japanese one goes without the space.
  EXPECT_EQ(TextAt(clear, "Background/Panel_OpenNextStage/(Image)OpenStageBackground/(Text)Stage_JP"),
            "Stage2");
  EXPECT_EQ(TextAt(clear, "Background/Panel_OpenNextStage/(Image)OpenStageBackground/(Text)Stage_EN"),
            "Stage 2");
  clear.EnterClearCouse({S::Normal});
  EXPECT_EQ(TextAt(clear, "Background/Panel_ClearCourse/(Text)ClearCourse_Content"),
            "りんごを１つ獲得しました！");
}

TEST_F(GameScreens, ATutorialCoursesOkGoesHomeWithoutAnOffer) {
  Course(1);
  CClearVM clear;
  CGameAdVM offer;
  Load(clear);
  // Loaded although it must stay closed: the offer could have opened, so finding it closed says
  // something about the OK button.
  Load(offer);
  clear.EnterClearCouse({S::Normal});
  clear.Open();
  // Starting from GAME makes the HOME below a result of the press and not a value left from
  // before.
  SceneWrapper::Instance()->CurScene = eSceneType::GAME;
  clear.OnClickClearCourseOK();
  EXPECT_EQ(SceneWrapper::Instance()->CurScene, eSceneType::HOME);
  EXPECT_FALSE(offer.IsOpen());
}

TEST_F(GameScreens, NextFollowsTheStageRuleAndCourse66OrACourseWithoutANextNeverOffersIt) {
  struct Case {
    uint32_t course;
    uint32_t stageClear;
    bool clearNext;
    bool loseNext;
  };
  // Course 23 leads to 24 in stage 2, open at 2. Course 24 leads to 31 in stage 3, so it is
  // refused at 2 and offered at 3. Course 26 has no next course, so even 6 does not help.
  for (Case c : {Case{23, 2, true, true}, Case{24, 2, false, false}, Case{24, 3, true, true},
                 Case{26, 6, false, false}}) {
    const auto [clearNext, loseNext] = NextOnBothScreens(c.course, c.stageClear);
    EXPECT_EQ(clearNext, c.clearNext) << "course " << c.course << " stage " << c.stageClear;
    EXPECT_EQ(loseNext, c.loseNext) << "course " << c.course << " stage " << c.stageClear;
  }
}

// One Next rule serves both result screens: never on the last course, even with a next course set, and
// otherwise the next course's stage, as its row of the course table gives it, must be open.
TEST_F(GameScreens, BothResultScreensOfferNextByTheSameRuleOnTheLastCourseAndAcrossAStage) {
  // Replaces the fixture's table. Course 5 is a tutorial that belongs to stage 2, so the low id
  // says nothing about its stage, and course 66 has a next course, 21, so only its being the last
  // can refuse it.
  CSV::CSVCourse::InitDataMap(
      "id\tStartNodeID\tStartMoveDir\tEndNode\tWinCount\tNextCourse\tTime\tMoveStyle\tStageID\tTutorialID\t"
      "TunelFileName\tNodeFileName\tBackgroundImage\tHomeImage\tLongestRoad\tMaxPattern\n"
      "5\t1\t1~0~0\t4\t1\t16\t120\t0\t2\t7\tTunnel_05\tNode_05\tC\tH\t0\t0\n"
      "15\t1\t1~0~0\t6\t1\t5\t120\t0\t1\t0\tTunnel_15\tNode_15\tC\tH\t8\t7\n"
      "16\t1\t1~0~0\t6\t1\t21\t120\t0\t1\t0\tTunnel_16\tNode_16\tC\tH\t8\t7\n"
      "21\t1\t1~0~0\t6\t1\t22\t120\t0\t2\t0\tTunnel_21\tNode_21\tC\tH\t8\t7\n"
      "65\t1\t1~0~0\t6\t1\t66\t120\t0\t6\t0\tTunnel_65\tNode_65\tC\tH\t8\t7\n"
      "66\t1\t1~0~0\t6\t1\t21\t120\t0\t6\t0\tTunnel_66\tNode_66\tC\tH\t8\t7\n");
  CSV::CSVStage::InitDataMap(
      "id\tAppleRequired\tStageColor\tAppleFile\tStageIcon\n1\t0\tB4DD43\tA1\tS1\n2\t8\tF4CF19\tA2\tS2\n"
      "6\t60\tF99D30\tA6\tS6\n");
  struct Case {
    uint32_t course;
    uint32_t stageClear;
    bool next;
  };
  // Course 15 leads to 5 and 16 leads to 21, both in stage 2, so each is refused at 1 and offered
  // at 2. Course 65 leads to 66 within stage 6. Course 66 leads to 21, whose stage is open at 6,
  // and is refused all the same.
  for (Case c : {Case{65, 6, true}, Case{66, 6, false}, Case{16, 1, false}, Case{16, 2, true},
                 Case{15, 1, false}, Case{15, 2, true}}) {
    const auto [clearNext, loseNext] = NextOnBothScreens(c.course, c.stageClear);
    EXPECT_EQ(clearNext, c.next) << "clear, course " << c.course << " stage " << c.stageClear;
    EXPECT_EQ(loseNext, c.next) << "lose, course " << c.course << " stage " << c.stageClear;
  }
}

TEST_F(GameScreens, TheLoseScreenOpensOnItsLosePanelAndShowsGameOverAfterTheOffer) {
  Course(23);
  CLoseVM lose;
  Load(lose);
  lose.EnterLose();
  lose.Open();
  EXPECT_TRUE(Shown(lose, "Background/Panel_Lose"));
  EXPECT_FALSE(Shown(lose, "Background/Panel_GameOver"));
  // Entering the mode and opening the screen together log the event once, not once each.
  EXPECT_EQ(Logged(AnalyticsID::P_4_8_GameOver1), 1);
  // The mode changes while the screen stays open, so the first panel has to be hidden as the
  // second appears.
  lose.EnterGameOver();
  EXPECT_FALSE(Shown(lose, "Background/Panel_Lose"));
  EXPECT_TRUE(Shown(lose, "Background/Panel_GameOver"));
  EXPECT_EQ(Logged(AnalyticsID::P_4_10_GameOver2), 1);
}

TEST_F(GameScreens, TheHudLabelsACourseAndATutorialAndShowsTheMedalsWonThere) {
  Course(23);
  // The medal is put in the record before the HUD loads, because the badge is checked straight
  // after loading.
  world.Player().Stages.GetStage(2)->GetCourse(23)->MedalCollected = {eMedal::Purple};
  CGameSceneVM hud;
  Load(hud);
  EXPECT_EQ(hud.TxtStage()->Content(), " 2-3");
  // The label's position is checked with its text; the value is the one for a regular course.
  EXPECT_FLOAT_EQ(hud.TxtStage()->rectTransform()->anchoredPosition().x, 10.0f);
  EXPECT_FALSE(Shown(hud, "Root/StageBadge/(Image)Medal1"));
  EXPECT_TRUE(Shown(hud, "Root/StageBadge/(Image)Medal2"));
  EXPECT_FALSE(Shown(hud, "Root/StageBadge/(Image)Medal3"));
  // Both buttons start hidden; Delete is shown on request further down.
  EXPECT_FALSE(hud.BtnFinish()->Active());
  EXPECT_FALSE(hud.BtnDelete()->Active());
  // No AR on this device: both AR switches are hidden.
  EXPECT_FALSE(Shown(hud, "Root/(Button)AROn"));
  EXPECT_FALSE(Shown(hud, "Root/(Button)AROff"));
  // Delete appears next to the finger: the canvas point under it plus (50, 50).
  hud.ShowDeleteButton(eng::Vec3(eng::Screen::width() * 0.75f, eng::Screen::height() * 0.25f, 0), true);
  // Positions count from the middle of the canvas. A finger at 0.75 of the width is 0.25 right of
  // it, and one at 0.25 of the height is 0.25 below it; 50 is then added to each.
  const eng::Vec3 at = hud.BtnDelete()->ElementObj()->transform()->localPosition();
  const eng::Vec2 canvas = world.ui->Canvan2DRoot()->size();
  EXPECT_NEAR(at.x, canvas.x * 0.25f + 50.0f, 0.5f);
  EXPECT_NEAR(at.y, -canvas.y * 0.25f + 50.0f, 0.5f);
  // The first HUD goes before the tutorial's is made, so the two are not up together.
  hud.DestroyAll();
  Course(1);
  CGameSceneVM tutorialHud;
  Load(tutorialHud);
  EXPECT_EQ(tutorialHud.TxtStage()->Content(), "Tutorial");
  // The purple medal belongs to course 23 and must not show on course 1.
  EXPECT_FALSE(Shown(tutorialHud, "Root/StageBadge/(Image)Medal2"));
}

TEST_F(GameScreens, TheOffersViewButtonWaitsForALoadedVideoAndAVideoClosedEarlyChangesNothing) {
  CAdManager* ads = CAdManager::Instance();
  ads->bLockWithoutDriver = false;
  // The service has to be in place before the manager's Init.
  eng::services::AdService::Install(eng::services::AdService::Create("test"));
  ads->Init();
  Course(23);
  CLoseVM lose;
  CGameAdVM offer;
  Load(lose);
  Load(offer);
  offer.EnterClear();
  EXPECT_TRUE(offer.ViewButton()->Active());
  EXPECT_TRUE(Shown(offer, "Background/(Button)Guide_EN"));
  // The guide button belongs to the offer after a clear; in lose mode neither language's button
  // may remain.
  offer.EnterLose();
  EXPECT_FALSE(Shown(offer, "Background/(Button)Guide_EN"));
  EXPECT_FALSE(Shown(offer, "Background/(Button)Guide_JP"));
  offer.Open();
  eng::ui::Button* view = offer.ViewButton()->Button();
  const double t0 = eng::Time::realtimeSinceStartup();
  // At 0.9 s the button must still be off whether or not a video is ready, since the wait is at
  // least one second.
  world.sim.RunSeconds(0.9);
  EXPECT_FALSE(view->interactable());  // greyed out for at least a second
  // After the first second the button also depends on the video having loaded, so the test waits
  // for it within a limit of 200 ticks.
  ASSERT_TRUE(world.TickUntil([&] { return view->interactable(); }, 200));
  EXPECT_GE(eng::Time::realtimeSinceStartup() - t0, 1.0);
  // A video closed before its reward leaves the player on the offer.
  offer.ViewAd();
  // Makes sure a video is really playing, or closing it below would prove nothing.
  ASSERT_NE(eng::services::AdService::Current().showing(), nullptr);
  world.sim.RunSeconds(1.0);
  eng::services::AdService::Current().CloseShowing();
  // Gives the close half a second to take effect before checking that nothing has changed.
  world.sim.RunSeconds(0.5);
  EXPECT_TRUE(offer.IsOpen());
  EXPECT_FALSE(lose.IsOpen());
  // Declining in lose mode brings the lose screen back on its game-over panel.
  offer.OnCancel();
  EXPECT_FALSE(offer.IsOpen());
  // The lose screen was loaded but not opened by this test, so the decline is what opened it.
  EXPECT_TRUE(lose.IsOpen());
  EXPECT_TRUE(Shown(lose, "Background/Panel_GameOver"));
  offer.DestroyAll();
  // The manager is disposed while its service is still installed, and the service is removed after
  // that. Both are reached through static calls and would otherwise carry over into the next test.
  ads->Dispose();
  eng::services::AdService::Install(nullptr);
}

}  // namespace
