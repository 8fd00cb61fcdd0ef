// The in-game menu through the whole game by scripted touches: the route pages after real clears of
// course 12, Home back to the cube (once, however often it is pressed in the half second before), the
// sound switch with its analytics event and its place in the saved record, the page arrows for 0, 9 and
// 10 routes, a tutorial course without route pictures, and a clear seen from page 2. Pictures of the menu
// with 0, 3 and 10 routes in both languages when MOSSGROVE_MENU_OUT names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/MeshRenderer.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "game/board/CPatternSlot.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CGameSettingVM.h"
#include "game/screens/home/CHomeGuideVM.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ElementBaseUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;
using gamerun::Placement;
using gamerun::Routes;

namespace {

// One simulated frame at the cap of 30 a second. It dates a tap that ended a frame earlier and is
// the tolerance for delays that can only be seen at frame ends.
constexpr double kFrame = 1.0 / 30.0;

// Each test calls Start itself instead of using SetUp, because the language and the choice between
// a new and a kept folder differ from test to test. The helpers that contain ASSERT macros return
// void, as gtest requires.
class GameMenu : public ::testing::Test {
 protected:
  // With keepPrefs the folder of the previous Start is used again, so the new game reads what the
  // old one saved. Without it the run gets a scratch folder.
  void Start(eLanguage lang = eLanguage::English, bool keepPrefs = false) {
    if (!keepPrefs) prefs = mtest::ScratchDir("e2e-menu");
    GameSceneRun::Options o;
    o.language = lang;
    o.draw = !Out().empty();
    run = std::make_unique<GameSceneRun>(prefs, o);
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach its home scene";
  }
  void TearDown() override { run.reset(); }
  static std::string Out() {
    const char* out = std::getenv("MOSSGROVE_MENU_OUT");
    return out ? out : "";
  }
  // Does nothing unless a folder was named and the run can draw. The three frames let a change
  // made just before the call reach the picture, so the game's clock moves on a little when
  // pictures are taken.
  void Shot(const std::string& name) {
    if (Out().empty() || !run->drawing) return;
    std::filesystem::create_directories(Out());
    run->Frames(3);
    EXPECT_TRUE(run->Capture((std::filesystem::path(Out()) / name).string())) << name;
  }
  // Looked up anew on each call, since loading a scene replaces its screens. It can be null until
  // the screen exists, which is why waiting conditions test it first.
  static CGameSettingVM* menu() {
    return GameSceneRun::Screen<CGameSettingVM>(Panel_Name::Panel_Game_Settings);
  }
  static CClearVM* clear() { return GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear); }
  // Answers null as soon as the screen, its panel or the named element is missing, so Shown and
  // Tap turn a missing element into false instead of crashing.
  static eng::GameObject* Element(BaseMediator* screen, const std::string& name) {
    PanelUI* p = screen ? screen->panel() : nullptr;
    ElementBaseUI* e = p ? p->GetElementBase(name) : nullptr;
    return e ? e->ElementObj() : nullptr;
  }
  static bool Shown(BaseMediator* screen, const std::string& name) {
    eng::GameObject* g = Element(screen, name);
    return g && g->activeInHierarchy();
  }
  static std::string Text(BaseMediator* screen, const std::string& name) {
    PanelUI* p = screen ? screen->panel() : nullptr;
    TextUI* t = p ? p->GetElement<TextUI>(name) : nullptr;
    return t ? t->Content() : "";
  }
  // False when the element is missing or hidden as well as when the touch fails. ReplayFromClear
  // relies on this to try buttons that may not be on screen.
  bool Tap(BaseMediator* screen, const std::string& name) {
    eng::GameObject* g = Element(screen, name);
    return g && g->activeInHierarchy() && run->TapElement(g);
  }
  // The HUD's gear, then the menu's open slide.
  void OpenMenu() {
    ASSERT_TRUE(Tap(GameSceneRun::hud(), "(Button)Setting"));
    ASSERT_TRUE(run->Until([] { return menu() && menu()->IsOpen(); }, 60)) << "the menu did not open";
  }
  // How many of the nine miniatures show a route (also while the menu is closed).
  static int ShownMiniatures() {
    int n = 0;
    // activeSelf ignores inactive parents, which is what makes the count work under a closed menu.
    for (auto& slot : menu()->Patterns().Slots())
      if (slot->ObjectScale() && slot->ObjectScale()->activeSelf()) ++n;
    return n;
  }
  // Record seeded before the course loads: `count` made-up routes (the first 2, 3, … node ids) on course
  // `course` of stage 1.
  static void SeedRoutes(uint32_t course, size_t count) {
    CourseData* record = GameSceneRun::player().Stages.GetStage(1)->GetCourse(course);
    // Cleared first so that seeding the same course again replaces its routes: a count of 0 leaves
    // none, and 10 after 9 gives 10, not 19.
    record->Pattern.clear();
    for (size_t i = 0; i < count; ++i) {
      Pattern p;
      // Route i runs from node 1 to node 2 + i: the first is {1, 2}, the second {1, 2, 3}, the
      // tenth 1 to 11. The differing lengths keep all routes distinct.
      for (uint32_t id = 1; id <= 2 + i; ++id) p.Path.push_back(id);
      record->Pattern.push_back(p);
    }
  }
  // From the clear screen, through whatever it shows and the offer, to the summary's Replay.
  void ReplayFromClear() {
    bool replayed = false;
    // The panels after a clear depend on what was won, so each step looks at what is open now and
    // presses at most one button, then gives the game three frames to react.
    for (int step = 0; step < 30 && !replayed; ++step) {
      run->Frames(3);
      BaseMediator* offer = GameSceneRun::Screen(Panel_Name::GameAds);
      if (offer && offer->IsOpen()) {
        // Only the button of the current language is active; Tap refuses the hidden one, so the
        // second name is tried when the first is not shown.
        Tap(offer, "(Button)Cancel_EN") || Tap(offer, "(Button)Cancel_JP");
        continue;
      }
      if (clear()->Shown() == CClearVM::eSubPanel::ClearStage) {
        // A tap that does not succeed leaves replayed false, and the next step tries again.
        replayed = Tap(clear(), "(Button)Replay");
        continue;
      }
      for (const char* ok :
           {"(Button)ClearCourseOK", "(Button)GetMedalOK", "(Button)CharacterOK", "(Button)NextStageOK"})
        if (Tap(clear(), ok)) break;
    }
    ASSERT_TRUE(replayed) << "the clear screen's summary was not reached";
    // Replay reloads the scene after a delay. Waiting for Puzzle here lets the caller place the
    // next route straight away.
    ASSERT_TRUE(run->WaitForPuzzle());
  }
  void ClearWith(const coursecheck::RouteReport& route) {
    ASSERT_EQ(run->Place(Placement(route)), "");
    ASSERT_TRUE(run->PressFinish());
    ASSERT_TRUE(run->Until([] { return clear() && clear()->IsOpen(); }, 600)) << "no clear";
  }

  std::filesystem::path prefs;
  std::unique_ptr<GameSceneRun> run;
};

}  // namespace

TEST_F(GameMenu, ThreeRoutesOfCourse12ShowOnOnePageInBlueAndHomeReturnsToTheCube) {
  const auto routes = Routes(12);
  ASSERT_GE(routes.size(), 3u);
  Start();
  ASSERT_TRUE(run->PlayCourse(12));
  // Each pass clears one different route and returns to an empty board, so the course's record
  // grows by one route and one apple per pass.
  for (size_t k = 0; k < 3; ++k) {
    ClearWith(routes[k]);
    // The clear refreshed the menu: this route is already on its first page.
    EXPECT_EQ(menu()->PageIndex(), 1);
    EXPECT_EQ(ShownMiniatures(), static_cast<int>(k + 1));
    ReplayFromClear();
  }
  OpenMenu();
  EXPECT_EQ(Text(menu(), "(Text)Page"), "1/1");
  EXPECT_FALSE(Shown(menu(), "(Button)MoveLeft"));
  EXPECT_FALSE(Shown(menu(), "(Button)MoveRight"));
  EXPECT_EQ(Text(menu(), "(Text)AppleCollect"), "3");
  // The amount is the player's total over the whole game, while the collected number above it
  // belongs to this course alone.
  EXPECT_EQ(Text(menu(), "(Text)AppleAmount"), std::to_string(GameSceneRun::player().Apple));
  EXPECT_TRUE(Shown(menu(), "(Image)Medal1")) << "the third apple of the course won Blue";
  EXPECT_EQ(ShownMiniatures(), 3);
  const auto& slots = menu()->Patterns().Slots();
  const CourseData* record = GameSceneRun::player().Stages.GetStage(1)->GetCourse(12);
  // Checked before the loop below indexes three entries of the record.
  ASSERT_EQ(record->Pattern.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    // The route's nodes in the route colour, the others pale, the apple on the route's last node.
    const std::vector<uint32_t>& path = record->Pattern[k].Path;
    for (auto& [id, r] : slots[k]->DictNodes()) {
      const bool onRoute = std::count(path.begin(), path.end(), id) > 0;
      const eng::Color c = r->sharedMaterial()->GetColor("_Color");
      const eng::Color want = onRoute ? CPatternSlot::m_PathColor : CPatternSlot::m_DefaultColor;
      // Only the blue channel is compared, so the route colour and the default colour must differ
      // in blue for this check to tell them apart.
      EXPECT_NEAR(c.b, want.b, 1e-4f) << "route " << k << " node " << id;
    }
    ASSERT_NE(slots[k]->Apple(), nullptr);
    EXPECT_EQ(slots[k]->Apple()->transform()->parent(), slots[k]->DictNodes().at(path.back())->transform());
  }
  Shot("menu_3_routes_en.png");
  // The language is changed in the record and the open menu told to redraw its texts, which gives
  // both pictures from one run without a restart. English is put back afterwards because the test
  // goes on with the same menu.
  GameSceneRun::player().Language = eLanguage::Japanese;
  menu()->DefaultSwitchLanguage();
  Shot("menu_3_routes_jp.png");
  GameSceneRun::player().Language = eLanguage::English;
  menu()->DefaultSwitchLanguage();

  auto* before = SceneFrameWork::SceneFactory::Current();
  ASSERT_TRUE(Tap(menu(), "(Button)Home"));
  // Tap returns one frame after the finger went up, so that frame is taken off. The load is due
  // 0.5 s, or 15 frames, after the press itself.
  const double tapped = eng::Time::time() - kFrame;
  EXPECT_FALSE(GameSceneRun::hud()->wantsOpen()) << "the HUD closes with the menu";
  ASSERT_TRUE(run->Until([&] { return SceneFrameWork::SceneFactory::Current() != before; }, 120));
  EXPECT_NEAR(eng::Time::time() - tapped, 0.5, kFrame + 1e-6);
  ASSERT_TRUE(run->Until([] { return GameSceneRun::AtHome(); }, 900)) << "home did not come back";
}

TEST_F(GameMenu, HomePressedAgainWithinHalfASecondLoadsHomeOnceAndExitAndGuideDoNothing) {
  Start();
  ASSERT_TRUE(run->PlayCourse(11));
  OpenMenu();
  int changes = 0;
  auto* last = SceneFrameWork::SceneFactory::Current();
  // Compares the current scene with the last one seen, so every replacement noticed between two
  // calls counts once.
  auto count = [&] {
    if (SceneFrameWork::SceneFactory::Current() != last) {
      last = SceneFrameWork::SceneFactory::Current();
      ++changes;
    }
  };
  // Kept as a plain pointer because its last use comes about 0.2 s after the tap, before the load
  // at 0.5 s replaces the scene and its screens.
  CGameSettingVM* m = menu();
  ASSERT_TRUE(Tap(m, "(Button)Home"));
  EXPECT_TRUE(m->IsClose());
  // The handlers are called directly, since Tap would refuse buttons of a menu that is closing.
  m->OnClickHome();
  m->OnClickExit();
  m->OnClickGuide();
  run->Wait(0.2);
  m->OnClickHome();
  // 90 frames are 3 s. A second load started by the press at 0.2 s would come at about 0.7 s, well
  // inside this window.
  for (int i = 0; i < 90; ++i) {
    run->Frame();
    count();
  }
  EXPECT_EQ(changes, 1) << "the home scene was loaded more than once";
  ASSERT_TRUE(run->Until([] { return GameSceneRun::AtHome(); }, 900));
}

TEST_F(GameMenu, GuideOpensTheGuideOverTheCourseAndTheBattleGoesOn) {
  Start();
  ASSERT_TRUE(run->PlayCourse(11));
  OpenMenu();
  ASSERT_TRUE(Tap(menu(), "(Button)Guide"));
  auto guide = [] { return GameSceneRun::Screen<CHomeGuideVM>(Panel_Name::Home_Guide); };
  ASSERT_TRUE(run->Until([&] { return guide() && guide()->IsOpen(); }, 60)) << "the guide did not open";
  EXPECT_TRUE(run->Until([] { return !menu()->IsOpen(); }, 60)) << "the menu stays open under the guide";
  auto* scene = SceneFrameWork::SceneFactory::Current();
  // Twice the half second that Home waits before it loads, so a scene change started by the guide
  // button in the same way would show by now.
  run->Wait(1.0);
  EXPECT_EQ(SceneFrameWork::SceneFactory::Current(), scene) << "the guide left the course";
}

TEST_F(GameMenu, TheSoundSwitchLogsItsEventStopsAndRestartsTheMusicAndIsInTheRecordAfterARestart) {
  Start();
  // A new record starts with the sound on. This is what gives the last check its meaning: after
  // the restart, off can only have come from the saved record.
  ASSERT_TRUE(GameSceneRun::player().Sound);
  ASSERT_TRUE(run->PlayCourse(11));
  OpenMenu();
  // The button is named for what it does, not for the present state: Sound_Off is shown while the
  // sound is on.
  EXPECT_TRUE(Shown(menu(), "(Button)Sound_Off"));
  EXPECT_FALSE(Shown(menu(), "(Button)Sound_On"));
  ASSERT_TRUE(Tap(menu(), "(Button)Sound_Off"));
  EXPECT_FALSE(GameSceneRun::player().Sound);
  EXPECT_TRUE(Shown(menu(), "(Button)Sound_On"));
  EXPECT_FALSE(Shown(menu(), "(Button)Sound_Off"));
  run->Frames(2);
  const auto playing = GameSceneRun::audio()->Playing();
  EXPECT_EQ(std::count(playing.begin(), playing.end(), "BGM_02"), 0) << "the music still plays";

  // Counted before the switch because the course has already started this music; exactly one more
  // play must follow.
  const size_t musicBefore = GameSceneRun::audio()->PlaysOf("BGM_02").size();
  ASSERT_TRUE(Tap(menu(), "(Button)Sound_On"));
  EXPECT_TRUE(GameSceneRun::player().Sound);
  EXPECT_EQ(GameSceneRun::audio()->PlaysOf("BGM_02").size(), musicBefore + 1);
  // The third switch leaves the sound off, the opposite of a new record's value, and brings the
  // expected events to three.
  ASSERT_TRUE(Tap(menu(), "(Button)Sound_Off"));

  // Home: the game scene saves the record on its way out.
  ASSERT_TRUE(Tap(menu(), "(Button)Home"));
  ASSERT_TRUE(run->Until([] { return GameSceneRun::AtHome(); }, 900));
  std::ifstream in(prefs / eng::services::JsonLinesAnalytics::kFileName);
  std::stringstream lines;
  lines << in.rdbuf();
  size_t events = 0;
  // Each search starts one character after the last hit, so every occurrence of the event's name
  // in the file is counted.
  for (size_t at = lines.str().find(AnalyticsID::P_3_1_Game_Sound); at != std::string::npos;
       at = lines.str().find(AnalyticsID::P_3_1_Game_Sound, at + 1))
    ++events;
  EXPECT_EQ(events, 3u) << "one event per switch";
  // The old game is destroyed before the new one is built on the same folder. Assigning over a
  // live run would construct the second game first.
  run.reset();
  Start(eLanguage::English, true);
  EXPECT_FALSE(GameSceneRun::player().Sound) << "the switch did not survive the restart";
}

TEST_F(GameMenu, ArrowsAndPageLabelFor0And9And10Routes) {
  struct Case {
    size_t routes;
    const char* page;
    bool right;
    int shown;
  };
  // A page holds nine miniatures. No routes still read as page 1 of 1, nine fill that page
  // exactly, and the tenth opens a second page and with it the right arrow.
  const Case cases[] = {{0, "1/1", false, 0}, {9, "1/1", false, 9}, {10, "1/2", true, 9}};
  for (eLanguage lang : {eLanguage::English, eLanguage::Japanese}) {
    Start(lang);
    const char* tag = lang == eLanguage::English ? "en" : "jp";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.routes) + " routes, " + tag);
      SeedRoutes(11, c.routes);
      ASSERT_TRUE(run->PlayCourse(11));
      OpenMenu();
      EXPECT_EQ(Text(menu(), "(Text)Page"), c.page);
      EXPECT_FALSE(Shown(menu(), "(Button)MoveLeft"));
      EXPECT_EQ(Shown(menu(), "(Button)MoveRight"), c.right);
      EXPECT_EQ(ShownMiniatures(), c.shown);
      if (c.routes == 0) Shot(std::string("menu_0_routes_") + tag + ".png");
      if (c.routes == 10) {
        ASSERT_TRUE(Tap(menu(), "(Button)MoveRight"));
        EXPECT_EQ(Text(menu(), "(Text)Page"), "2/2");
        EXPECT_TRUE(Shown(menu(), "(Button)MoveLeft"));
        EXPECT_FALSE(Shown(menu(), "(Button)MoveRight"));
        // Ten routes less the nine of page 1 leave one here, so the other eight slots must be
        // hidden.
        EXPECT_EQ(ShownMiniatures(), 1);
        Shot(std::string("menu_10_routes_page2_") + tag + ".png");
        ASSERT_TRUE(Tap(menu(), "(Button)MoveLeft"));
        EXPECT_EQ(Text(menu(), "(Text)Page"), "1/2");
        EXPECT_EQ(ShownMiniatures(), 9);
      }
      ASSERT_TRUE(Tap(menu(), "(Button)Exit"));
      ASSERT_TRUE(run->Until([] { return !menu()->IsOpen(); }, 60));
    }
    run.reset();
  }
}

TEST_F(GameMenu, ATutorialCourseHasNoRoutePicturesAndEveryNumberReadsZero) {
  Start();
  // Values other than zero are put in the record, so the zeros read below prove that the menu does
  // not show the player's totals on a tutorial course.
  GameSceneRun::player().Apple = 7;
  GameSceneRun::player().Medal = 2;
  CStageCourseModel::SetCourse(1);
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
  // The menu is never opened in this test; it is enough that its components are set up.
  ASSERT_TRUE(run->Until([] { return menu() && menu()->initComponentDone(); }, 3000));
  EXPECT_TRUE(menu()->Patterns().Slots().empty());
  for (const char* t : {"(Text)AppleAmount", "(Text)Medal", "(Text)AppleCollect"})
    EXPECT_EQ(Text(menu(), t), "0") << t;
  for (const char* m : {"(Image)Medal1", "(Image)Medal2", "(Image)Medal3"}) {
    eng::GameObject* g = Element(menu(), m);
    ASSERT_NE(g, nullptr);
    // activeSelf, because under a closed menu Shown would be false whatever the medal's own state.
    EXPECT_FALSE(g->activeSelf()) << m;
  }
  EXPECT_EQ(Text(menu(), "(Text)Page"), "1/1");
}

TEST_F(GameMenu, AClearSeenFromPage2ComesBackOnPage1) {
  const auto routes = Routes(12);
  ASSERT_FALSE(routes.empty());
  for (eLanguage lang : {eLanguage::English, eLanguage::Japanese}) {
    Start(lang);
    // Ten routes are the fewest that give a second page to turn to.
    SeedRoutes(12, 10);
    ASSERT_TRUE(run->PlayCourse(12));
    OpenMenu();
    ASSERT_TRUE(Tap(menu(), "(Button)MoveRight"));
    ASSERT_EQ(menu()->PageIndex(), 2);
    ASSERT_TRUE(Tap(menu(), "(Button)Exit"));
    ASSERT_TRUE(run->Until([] { return !menu()->IsOpen(); }, 60));
    ClearWith(routes[0]);
    // Eleven routes now: page 1 of 2, the view, the label and the arrows agreeing.
    EXPECT_EQ(menu()->PageIndex(), 1);
    // The menu and its pattern view each keep a page index, and both must have gone back to 1.
    EXPECT_EQ(menu()->Patterns().PageIndex(), 1);
    EXPECT_EQ(Text(menu(), "(Text)Page"), "1/2");
    // The clear screen is open and the menu closed, so the arrows' own flags are read instead of
    // their visibility.
    EXPECT_FALSE(Element(menu(), "(Button)MoveLeft")->activeSelf());
    EXPECT_TRUE(Element(menu(), "(Button)MoveRight")->activeSelf());
    EXPECT_EQ(ShownMiniatures(), 9);
    // The first slot holds the first seeded route again. On page 2 it held the tenth, nodes 1 to
    // 11, so this shows that the pictures changed along with the label.
    EXPECT_EQ(menu()->Patterns().Slots()[0]->pattern()->Path, (std::vector<uint32_t>{1, 2}));
    run.reset();
  }
}
