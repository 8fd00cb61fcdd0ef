// The home screens over the HUD on their real panels: the character choice (owned, chosen and locked
// slots, choosing, the medal page), the settings (sound, the language relabelling every open screen, the
// web pages' guard and lock, the tutorial, the guide button), the guide's page slider (arrows wrapping,
// drags that turn or slide back, pages opened from other screens) and the home reward offer (opening by
// itself after 30 minutes, once a visit, the apple and the stage it opens).
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkStatus.h"
#include "engine/services/RecordingWebView.h"
#include "engine/ui/Image.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CHomeAdVM.h"
#include "game/screens/home/CHomeCharacterVM.h"
#include "game/screens/home/CHomeCubeEntity.h"
#include "game/screens/home/CHomeGuideVM.h"
#include "game/screens/home/CHomeLogicController.h"
#include "game/screens/home/CHomeSceneVM.h"
#include "game/screens/home/CHomeSettingVM.h"
#include "game/screens/home/CSlideActor.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/util/Utility.h"
#include "tests/game/home/HomeWorld.h"

using namespace mossgrove;

namespace {

constexpr std::time_t kNoon = 1798200000;  // a fixed device date for every case

// A web view that notes every address it is asked to load.
class PageRecorder : public eng::services::RecordingWebView {
 public:
  // The list belongs to the fixture and is held by reference, so several views add to the same
  // list in load order and a case can read it without reaching into a view.
  explicit PageRecorder(std::vector<std::string>& opened) : m_opened(opened) {}
  void Load(const std::string& url) override {
    m_opened.push_back(url);
    RecordingWebView::Load(url);
  }

 private:
  std::vector<std::string>& m_opened;
};

// Puts up a world with a known player and all five home screens loaded, then opens only the HUD.
// Cases press real buttons through the static helpers and read back the player's data, the
// analytics counts, the sounds played and the addresses in `opened`. SetUp replaces process-wide
// settings (device clock, network answer, web view factory, page lock), which TearDown puts back
// so that the next case doesn't inherit them.
class HomeScreensTest : public ::testing::Test {
 public:  // the cases of the parameterised suites reach the screens
  void SetUp() override {
    ASSERT_TRUE(world.HasData()) << "no built data folder at " << mtest::BuiltDataDir();
    // The clock is fixed before the player is set up, because the time of the last video below is
    // stamped relative to DeviceClock::Now().
    eng::DeviceClock::StartAt(kNoon);
    Data& p = world.Player();
    p.Medal = 7;
    // Characters are stored counting from 0 while the panel's slots count from 1: {0, 1} owns
    // slots 1 and 2, slot 3 stays locked, and index 0 selects slot 1.
    p.CharacterHas = {0, 1};
    p.selectedIndexCharacter = 0;
    p.Apple = 2;
    p.StageClearID = 1;
    // The last video a minute ago: the offer stays shut unless a case moves the clock.
    p.SetLastTimeOpenAd(eng::DeviceClock::Now() - 60);
    // The pages are the shipped ones, fetched from the data folder and shown in recording views.
    eng::net::NetworkStatus::SetAnswer(eng::net::NetworkStatus::Answer::Online);
    // The factory captures this fixture, so it must not outlive the case; TearDown installs
    // nullptr for that reason.
    eng::services::WebView::InstallFactory([this] { return std::make_unique<PageRecorder>(opened); });
    // With the lock on, a page button only logs and clicks, so the cases that expect an address
    // need it off. TearDown turns it on again.
    CHomeSettingVM::SetLockWithoutDriver(false);
    // The HUD's course list copies this component while binding, so it has to be in memory before
    // the screens start to preload.
    ASSERT_TRUE(world.TickUntil(
        [] { return LoadHelper::InMemory(UITool::GetComponentRelativePath("Component_Course_UI")); }));
    // The effects are cached before home, as the init scene does, so a click plays in its own frame.
    CSoundManager::Instance()->LoadAndCache();
    // Preloading finishes over later frames. All five are started together and then waited for,
    // since a screen has no panel to search for buttons until it is loaded.
    for (BaseMediator* s : Screens()) s->PreloadUI();
    ASSERT_TRUE(world.TickUntil([&] {
      auto all = Screens();
      return std::all_of(all.begin(), all.end(), [](BaseMediator* s) { return s->bLoaded; });
    }));
    hud.Open();
    world.Tick(2);
  }
  // Screens are torn down first, while the web view factory and the clock they ran with are still
  // in place. The scene is set back to HOME because one guide case switches it to GAME, which
  // changes the events the guide logs.
  void TearDown() override {
    for (BaseMediator* s : Screens()) s->DestroyAll();
    eng::services::WebView::InstallFactory(nullptr);
    eng::net::NetworkStatus::SetAnswer(eng::net::NetworkStatus::Answer::System);
    CHomeSettingVM::SetLockWithoutDriver(true);
    eng::DeviceClock::UseSystem();
    SceneWrapper::Instance()->CurScene = eSceneType::HOME;
  }
  // SetUp's preload and wait and TearDown's destroy all run over this list, so a screen added to
  // the fixture must be added here as well.
  std::vector<BaseMediator*> Screens() { return {&hud, &character, &settings, &guide, &ad}; }

  // Gives null for a screen without a panel, which lets Press report a plain failure instead of
  // dereferencing it.
  static ButtonUI* Button(BaseMediator& s, const std::string& name) {
    return s.panel() ? s.panel()->GetElement<ButtonUI>(name) : nullptr;
  }
  // False when the panel, the named element or its button is absent, and otherwise whatever the
  // button's own Press returns. Wrapping it in ASSERT_TRUE therefore stops a case at a misspelt
  // name as well as at a refused press.
  static bool Press(BaseMediator& s, const std::string& name) {
    ButtonUI* b = Button(s, name);
    return b && b->Button() && b->Button()->Press();
  }
  // A path that isn't found also reads as not shown. A false result alone doesn't prove the object
  // exists, so checks for a hidden object are best paired with one for its visible counterpart.
  static bool Shown(BaseMediator& s, const std::string& path) {
    eng::Transform* t = s.panel() ? s.panel()->ElementObj()->transform()->Find(path) : nullptr;
    // Its own flag: the language shows and hides label objects, within views that may be hidden.
    return t && t->gameObject()->activeSelf();
  }
  // Slot 3 with "NotHave" looks up "Card/(Button)Character3/NotHave".
  static bool GroupShown(BaseMediator& s, int slot, const char* group) {
    return Shown(s, "Card/(Button)Character" + std::to_string(slot) + "/" + group);
  }

  home_test::HomeWorld world;
  CHomeSceneVM hud;
  CHomeCharacterVM character;
  CHomeSettingVM settings;
  CHomeGuideVM guide;
  CHomeAdVM ad;
  std::vector<std::string> opened;
};

// --- character choice ---

TEST_F(HomeScreensTest, ALockedCharacterShowsTheMedalsOwnedAgainstItsNeedAndCannotBeChosen) {
  character.Open();
  world.Tick(8);
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(character.panel()->GetElement<TextUI>("(Text)Have" + std::to_string(slot))->Content(), "7");
  }
  // With 7 medals the need of 6 is met and the need of 20 is not, which matches slot 2 being owned
  // and slot 3 locked in SetUp.
  EXPECT_EQ(character.panel()->GetElement<TextUI>("(Text)Required2")->Content(), "/6");
  EXPECT_EQ(character.panel()->GetElement<TextUI>("(Text)Required3")->Content(), "/20");
  EXPECT_TRUE(GroupShown(character, 1, "Selected"));
  EXPECT_TRUE(GroupShown(character, 2, "NotSelected"));
  EXPECT_TRUE(GroupShown(character, 3, "NotHave"));
  EXPECT_FALSE(GroupShown(character, 3, "Selected"));
  // This accessor counts from 0, so 2 is the locked third slot. The HUD's character() counts from
  // 1, where 2 means the second character.
  EXPECT_FALSE(character.character(2).Have->Active());
  EXPECT_TRUE(character.character(2).NotHave->Active());

  // Counted just before the press, so that clicks played earlier don't enter the comparison.
  const int clicks = world.Plays("SE_01");
  ASSERT_TRUE(Press(character, "(Button)Character3"));
  world.Tick(2);
  EXPECT_EQ(world.Player().selectedIndexCharacter, 0);
  EXPECT_TRUE(GroupShown(character, 3, "NotHave"));
  EXPECT_EQ(world.Events(AnalyticsID::H_3_2_Close_Character), 1);
  EXPECT_EQ(world.Plays("SE_01"), clicks + 1);
  // SE_04 plays when the choice really changes; its absence shows that the locked slot gave only
  // the ordinary click.
  EXPECT_EQ(world.Plays("SE_04"), 0);
}

TEST_F(HomeScreensTest, ChoosingACharacterSwitchesTheSlotsAndTheHudPortraitAtOnce) {
  character.Open();
  world.Tick(8);
  ASSERT_TRUE(Press(character, "(Button)Character2"));
  // Checked before any tick: the choice, both slots and the HUD portrait have to change inside the
  // press itself. Only the sound below is given frames to play.
  EXPECT_EQ(world.Player().selectedIndexCharacter, 1);
  EXPECT_TRUE(GroupShown(character, 2, "Selected"));
  EXPECT_TRUE(GroupShown(character, 1, "NotSelected"));
  EXPECT_FALSE(hud.character(1)->Active());
  EXPECT_TRUE(hud.character(2)->Active());
  world.Tick(2);
  EXPECT_EQ(world.Plays("SE_04"), 1);
  // The chosen one again plays nothing.
  ASSERT_TRUE(Press(character, "(Button)Character2"));
  world.Tick(2);
  EXPECT_EQ(world.Plays("SE_04"), 1);
}

TEST_F(HomeScreensTest, TheMedalPageOpenedFromTheCharactersClosesBackToThem) {
  character.Open();
  world.Tick(8);
  ASSERT_TRUE(Press(character, "(Button)Medal_EN"));
  world.Tick(2);
  EXPECT_TRUE(guide.IsOpen());
  EXPECT_TRUE(guide.IsShowMedal());
  // The guide skips its topics and stands directly on the medal page, with the detail view
  // showing.
  EXPECT_EQ(guide.slideActor()->CurSlideIndex, CHomeGuideVM::kPageMedal);
  EXPECT_TRUE(guide.guideDetail()->activeSelf());
  // The same button that leaves a detail page closes the whole guide here, because the page was
  // opened from the characters and not from the topics.
  ASSERT_TRUE(Press(guide, "(Button)ExitGuideDetail"));
  world.Tick(30);
  EXPECT_FALSE(guide.IsOpen());
  // The flag has to be cleared on leaving, or the next ordinary opening of the guide would still
  // count as a medal visit.
  EXPECT_FALSE(guide.IsShowMedal());
  EXPECT_TRUE(character.IsOpen());
  EXPECT_TRUE(GroupShown(character, 1, "Selected"));
}

// --- the cube while a screen is open ---

struct LockCase {
  const char* name;
  std::function<void(HomeScreensTest&)> open;  // the player's way to the screen, from the HUD
  // A function rather than a reference, because the parameters are built when the suite is
  // registered and each fixture, with its screens, exists only while its own case runs.
  std::function<BaseMediator&(HomeScreensTest&)> screen;
};

// Without this, GoogleTest would print the struct as raw bytes in its messages.
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

class CubeLockTest : public HomeScreensTest, public ::testing::WithParamInterface<LockCase> {
 protected:
  // The real cube, seen through the real home view, with the home logic taking the presses.
  void ShowCube() {
    camera = world.MakeHomeView();
    ASSERT_NE(camera, nullptr);
    logic = CControllerContainer::Get<CHomeLogicController>();
    logic->LoadObjects();
    // The cube's object arrives some frames after LoadObjects, and its position is needed for the
    // screen point below.
    ASSERT_TRUE(world.TickUntil([&] { return logic->cube()->gameObject() != nullptr; }));
    centre = camera->WorldToScreenPoint(logic->cube()->cubeStage()->position());
    // WorldToScreenPoint leaves a depth in z, while pointer positions are flat screen points.
    centre.z = 0;
  }
  // A press on the cube's centre and a drag of 60 px to the left, let go; true when the cube turned.
  bool DragTurnsTheCube() {
    const eng::Quat before = logic->cube()->cubeStage()->rotation();
    logic->HandleMouseDown(centre);
    // Moves that come too soon after the press are ignored, so without this pause even an unlocked
    // cube would stay still.
    world.Wait(0.06);
    logic->HandleMouseMove(centre + eng::Vec3(-60, 0, 0));
    // Measured before the release, because letting go snaps the cube to a face and would hide how
    // far the drag itself turned it. At 1.2 degrees a pixel, 60 px turn an unlocked cube by 72
    // degrees, far above the threshold.
    const bool turned = eng::math::Angle(logic->cube()->cubeStage()->rotation(), before) > 0.01f;
    logic->HandleMouseUp(centre + eng::Vec3(-60, 0, 0));
    world.Wait(0.3);  // the snap back or on
    return turned;
  }
  eng::Camera* camera = nullptr;
  CHomeLogicController* logic = nullptr;
  eng::Vec3 centre{0.0f};
};

// Makes the same drag three times: with nothing open, with the screen open and after it closes.
// The first drag shows that the gesture works at all, so the still cube in the second can be put
// down to the lock.
TEST_P(CubeLockTest, TheCubeDoesNotTurnWhileTheScreenIsOpenAndTurnsAgainOnceItCloses) {
  const LockCase& c = GetParam();
  ShowCube();
  ASSERT_TRUE(DragTurnsTheCube()) << "with nothing open the cube turns";
  c.open(*this);
  world.Tick(10);
  BaseMediator& screen = c.screen(*this);
  // An ASSERT inside the opening lambda ends only the lambda, so this check is what stops the case
  // when the screen didn't open.
  ASSERT_TRUE(screen.IsOpen()) << c.name;
  EXPECT_TRUE(logic->IsLockRotate()) << c.name;
  EXPECT_FALSE(DragTurnsTheCube()) << c.name << " is open";
  screen.Close();
  // Closing takes frames, so both the screen's state and the lock are waited for before the last
  // drag.
  ASSERT_TRUE(world.TickUntil([&] { return !screen.IsOpen() && !logic->IsLockRotate(); })) << c.name;
  world.Tick(10);
  EXPECT_TRUE(DragTurnsTheCube()) << c.name << " has closed";
}

INSTANTIATE_TEST_SUITE_P(
    HomeScreens, CubeLockTest,
    ::testing::Values(
        LockCase{"settings",
                 [](HomeScreensTest& f) { ASSERT_TRUE(HomeScreensTest::Press(f.hud, "(Button)Setting")); },
                 [](HomeScreensTest& f) -> BaseMediator& { return f.settings; }},
        LockCase{"characters",
                 [](HomeScreensTest& f) { ASSERT_TRUE(HomeScreensTest::Press(f.hud, "(Button)Character")); },
                 [](HomeScreensTest& f) -> BaseMediator& { return f.character; }},
        LockCase{"guide",
                 [](HomeScreensTest& f) {
                   ASSERT_TRUE(HomeScreensTest::Press(f.hud, "(Button)Setting"));
                   // The settings need to finish opening before their Guide button is pressed.
                   f.world.Tick(10);
                   ASSERT_TRUE(HomeScreensTest::Press(f.settings, "(Button)Guide"));
                   f.world.Tick(2);
                   // Only the guide stays in the way: the settings under it leave.
                   f.settings.Close();
                 },
                 [](HomeScreensTest& f) -> BaseMediator& { return f.guide; }},
        LockCase{"home offer", [](HomeScreensTest& f) { f.ad.Open(); },
                 [](HomeScreensTest& f) -> BaseMediator& { return f.ad; }}),
    [](const ::testing::TestParamInfo<LockCase>& i) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "home
      // offer" becomes "home_offer".
      std::string n = i.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// --- settings ---

TEST_F(HomeScreensTest, SoundOffStopsTheMusicAndSoundOnStartsTheHomeMusic) {
  // The music must be heard playing first; otherwise finding none after the switch would prove
  // nothing.
  ASSERT_TRUE(world.TickUntil([&] {
    auto p = world.audio->Playing();
    return std::find(p.begin(), p.end(), "BGM_01") != p.end();
  }));
  settings.Open();
  world.Tick(8);
  // The visible button names what a press will do, not the present state: while sound is on,
  // Sound_Off is the one shown.
  EXPECT_TRUE(Button(settings, "(Button)Sound_Off")->Active());
  EXPECT_FALSE(Button(settings, "(Button)Sound_On")->Active());
  ASSERT_TRUE(Press(settings, "(Button)Sound_Off"));
  world.Tick(2);
  EXPECT_FALSE(world.Player().Sound);
  auto playing = world.audio->Playing();
  EXPECT_EQ(std::count(playing.begin(), playing.end(), "BGM_01"), 0);
  EXPECT_TRUE(Button(settings, "(Button)Sound_On")->Active());
  EXPECT_FALSE(Button(settings, "(Button)Sound_Off")->Active());
  // With the sound off the buttons are silent.
  const int clicks = world.Plays("SE_01");
  ASSERT_TRUE(Press(settings, "(Button)Guide"));
  world.Tick(2);
  EXPECT_EQ(world.Plays("SE_01"), clicks);
  ASSERT_TRUE(Press(guide, "(Button)ExitGuide"));
  world.Tick(10);
  ASSERT_TRUE(settings.IsOpen()) << "leaving the guide's topics goes back to the settings";
  ASSERT_TRUE(Press(settings, "(Button)Sound_On"));
  EXPECT_TRUE(world.TickUntil([&] {
    auto p = world.audio->Playing();
    return std::find(p.begin(), p.end(), "BGM_01") != p.end();
  }));
  // One event for switching off and one for switching on.
  EXPECT_EQ(world.Events(AnalyticsID::H_4_2_SoundOnOff), 2);
}

struct LanguageCase {
  eLanguage from;
  const char* press;
  const char* shown;   // the marker every open screen shows afterwards
  const char* hidden;  // and the one it hides
};

class LanguageSwitchTest : public HomeScreensTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageSwitchTest, EveryOpenScreenRelabelsAtOnce) {
  const LanguageCase& c = GetParam();
  // Set before the screens open, so they start with the labels of the other language and the press
  // has something to change.
  world.Player().SetLangauge(c.from);
  character.Open();
  ad.Open();
  guide.Open();
  settings.Open();
  world.Tick(8);
  ASSERT_TRUE(Press(settings, c.press));
  const bool english = std::string(c.shown) == "_EN";
  EXPECT_EQ(world.Player().Language, english ? eLanguage::English : eLanguage::Japanese);
  // The settings offer only the language not in use: after switching to English, the Japanese
  // button is the one showing.
  EXPECT_EQ(Button(settings, "(Button)Lang_Japan")->Active(), english);
  EXPECT_EQ(Button(settings, "(Button)Lang_Eng")->Active(), !english);
  // Paths stop before the language marker, which is added when checking: "Card/Title" becomes
  // "Card/Title_EN" and "Card/Title_JP". Both are tested, so a label left showing in two languages
  // fails too.
  struct Label {
    BaseMediator* screen;
    std::string path;
  };
  const std::vector<Label> labels = {
      {&hud, "CourseBoard/CourseTab/Courses"},
      {&settings, "Card/Title"},
      {&settings, "Card/(Button)Tutorial"},
      {&character, "Card/Title"},
      {&guide, "Background/Panel_Guide_Root/Title"},
      {&guide, "Background/Panel_Guide_Detail/ScrollRect/Grid/Page3/Title"},
      {&ad, "Background/Panel_Movie/(Button)ViewAds"},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(l.screen->PanelName() + " " + l.path);
    EXPECT_TRUE(Shown(*l.screen, l.path + c.shown));
    EXPECT_FALSE(Shown(*l.screen, l.path + c.hidden));
  }
  // Only the press is logged; setting the starting language directly on the player adds no event.
  EXPECT_EQ(world.Events(AnalyticsID::H_4_1_ChangeLangague), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, LanguageSwitchTest,
    ::testing::Values(LanguageCase{eLanguage::Japanese, "(Button)Lang_Eng", "_EN", "_JP"},
                      LanguageCase{eLanguage::English, "(Button)Lang_Japan", "_JP", "_EN"}));

TEST_F(HomeScreensTest, TwoPageTapsWithinHalfASecondOpenOnePage) {
  settings.Open();
  world.Tick(8);
  const std::string terms = CHomeSettingVM::PageAddress(CHomeSettingVM::kTerm);
  ASSERT_TRUE(Press(settings, "(Button)Term_EN"));
  // 0.4 s is inside the half-second guard, so the privacy tap that follows must not reach a web
  // view.
  world.Wait(0.4);
  ASSERT_TRUE(Press(settings, "(Button)Pivacy_EN"));
  world.Tick(3);  // the page's fetch, then the view
  ASSERT_EQ(opened, std::vector<std::string>{terms});
  EXPECT_NE(terms.find("/en/terms-of-service.html"), std::string::npos);
  // The guard counts from the last page that was opened. If the refused tap at 0.4 s had restarted
  // it, this third tap, only about 0.2 s later, would be refused as well.
  world.Wait(0.2);  // 0.6 s after the first
  ASSERT_TRUE(Press(settings, "(Button)Inqiry_EN"));
  world.Tick(3);
  EXPECT_EQ(opened.back(), CHomeSettingVM::PageAddress(CHomeSettingVM::kInquiry));
  EXPECT_EQ(opened.size(), 2u);
  // Every tap logs its page, guarded or not.
  EXPECT_EQ(world.Events(AnalyticsID::H_4_10_Term), 1);
  // Counted although its page never opened, so logging comes before the guard in effect.
  EXPECT_EQ(world.Events(AnalyticsID::H_4_11_Privacy), 1);
  EXPECT_EQ(world.Events(AnalyticsID::H_4_13_Inquires), 1);
  // The page follows the language.
  world.Player().SetLangauge(eLanguage::Japanese);
  // Long enough to leave the guard of the inquiry page before the next tap.
  world.Wait(0.6);
  ASSERT_TRUE(Press(settings, "(Button)Operating_JP"));
  world.Tick(3);
  EXPECT_NE(opened.back().find("/jp/operating-company.html"), std::string::npos) << opened.back();
}

TEST_F(HomeScreensTest, LockedPagesLogAndClickButOpenNothing) {
  // Overrides the unlocked state that SetUp chose.
  CHomeSettingVM::SetLockWithoutDriver(true);
  settings.Open();
  world.Tick(8);
  const int clicks = world.Plays("SE_01");
  ASSERT_TRUE(Press(settings, "(Button)Term_EN"));
  world.Tick(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(world.Events(AnalyticsID::H_4_10_Term), 1);
  EXPECT_EQ(world.Plays("SE_01"), clicks + 1);
}

TEST_F(HomeScreensTest, ThePagesDefaultToTheOnesShippedInTheDataFolder) {
  CHomeSettingVM::SetWebPageBase("");
  EXPECT_EQ(CHomeSettingVM::PageAddress("inquiry.html"),
            "file://" + URLConstants::InternalPath() + "/web/en/inquiry.html");
}

TEST_F(HomeScreensTest, EveryPageButtonHasItsPageShippedInBothLanguages) {
  // Four pages in two folders, eight files in all; the message names the one that is absent.
  for (const char* lang : {"en", "jp"})
    for (const char* page : {CHomeSettingVM::kTerm, CHomeSettingVM::kPrivacy, CHomeSettingVM::kOperating,
                             CHomeSettingVM::kInquiry})
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(mtest::BuiltDataDir()) / "web" / lang / page))
          << lang << "/" << page;
}

TEST_F(HomeScreensTest, TheTutorialButtonEntersTheFirstTutorialCourse) {
  settings.Open();
  world.Tick(8);
  ASSERT_TRUE(Press(settings, "(Button)Tutorial_EN"));
  // The static course id is what the game scene is to start with, so it has to be set by the time
  // the load is requested. Both are checked without a tick, straight after the press.
  EXPECT_EQ(CStageCourseModel::CourseID, 1u);
  EXPECT_EQ(world.sceneManager->loads, 1);
  EXPECT_EQ(world.sceneManager->last, eSceneType::GAME);
  EXPECT_EQ(world.Events(AnalyticsID::H_4_9_Tutorial), 1);
}

// --- the guide's pages ---

TEST_F(HomeScreensTest, TheArrowsWrapRoundAndEveryPageLogsItsEvent) {
  guide.Open();
  world.Tick(8);
  ASSERT_TRUE(Press(guide, "(Button)Operation_EN"));
  CSlideActor* slider = guide.slideActor();
  ASSERT_EQ(slider->slideAmount, 6);
  // The Operation topic opened page 0, so one step left wraps to page 5, the last of six.
  ASSERT_TRUE(Press(guide, "(Button)MoveLeft"));
  EXPECT_EQ(slider->CurSlideIndex, 5);
  world.Wait(0.3);
  // The strip moves left by 1080 units a page, so page 5 rests at -5400. The index changes with
  // the press, while the strip needs the wait to arrive.
  EXPECT_FLOAT_EQ(slider->stripX(), -5 * 1080.0f);
  // Six steps from page 5 go through 0, 1, 2, 3, 4 and back to 5, crossing the other edge on the
  // first step. The wait lets each slide end before the next press.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Press(guide, "(Button)MoveRight"));
    world.Wait(0.3);
  }
  EXPECT_EQ(slider->CurSlideIndex, 5);
  // One step left and six right.
  EXPECT_EQ(world.Plays("SE_17"), 7);
  for (const char* e : {AnalyticsID::H_4_4_2_Opera2, AnalyticsID::H_4_5_Medal, AnalyticsID::H_4_6_Character,
                        AnalyticsID::H_4_7_Collect})
    EXPECT_EQ(world.Events(e), 1) << e;
  EXPECT_EQ(world.Events(AnalyticsID::H_4_4_1_Opera1), 2);  // the topic, then the wrap
  // Page 5 was reached twice, by the first wrap and by the last step; pages 1 to 4 were passed
  // once each.
  EXPECT_EQ(world.Events(AnalyticsID::H_4_8_Apple), 2);
}

TEST_F(HomeScreensTest, InACourseThePagesLogTheInGameGuideEvents) {
  // The guide picks its set of events by the current scene, so this is set before any page is
  // opened.
  SceneWrapper::Instance()->CurScene = eSceneType::GAME;
  guide.Open();
  world.Tick(8);
  for (int page = 0; page < 6; ++page) guide.OpenGuideIndex(page);
  // Six pages but five events: the two operation pages share this one in a course.
  EXPECT_EQ(world.Events(AnalyticsID::P_3_4_Operation), 2);
  for (const char* e : {AnalyticsID::P_3_5_Medal, AnalyticsID::P_3_6_Character, AnalyticsID::P_3_7_Collect,
                        AnalyticsID::P_3_8_Apple})
    EXPECT_EQ(world.Events(e), 1) << e;
  EXPECT_EQ(world.Events(AnalyticsID::H_4_4_1_Opera1), 0);
}

struct DragCase {
  int from;
  float dx;  // canvas units, + to the right
  int to;
};

class GuideDragTest : public HomeScreensTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(GuideDragTest, ADragTurnsThePageOrSlidesBack) {
  const DragCase& c = GetParam();
  guide.Open();
  world.Tick(8);
  guide.OpenGuideIndex(c.from);
  CSlideActor* slider = guide.slideActor();
  // The finished drag is handed straight to the slider as a distance, so no pointer movement takes
  // part.
  slider->EndDrag(c.dx);
  EXPECT_EQ(slider->CurSlideIndex, c.to);
  // True for the cases that keep their page too: a short drag still has to slide the strip back to
  // its place.
  EXPECT_TRUE(slider->sliding());
  world.Wait(0.25);
  EXPECT_FALSE(slider->sliding());
  EXPECT_FLOAT_EQ(slider->stripX(), -1080.0f * static_cast<float>(c.to));
}

// The turning point is 100 units, inclusive: from page 2, -99 slides back and -100 goes on to page
// 3. Negative distances go forward and positive ones back, and both wrap at the ends.
INSTANTIATE_TEST_SUITE_P(Drags, GuideDragTest,
                         ::testing::Values(DragCase{5, -150.0f, 0},  // swiping left on the last page
                                           DragCase{0, 150.0f, 5},   // and right on the first
                                           DragCase{2, -80.0f, 2},   // 80 units slide back
                                           DragCase{2, 80.0f, 2}, DragCase{2, -99.0f, 2},
                                           DragCase{2, -100.0f, 3}, DragCase{3, 100.0f, 2}));

TEST_F(HomeScreensTest, ADragEndingWhileThePageSlidesIsIgnored) {
  guide.Open();
  world.Tick(8);
  guide.OpenGuideIndex(1);
  CSlideActor* slider = guide.slideActor();
  // OpenGuideIndex places its page without a slide, so this step to page 2 is the one in progress
  // when the drag ends. Had the drag counted, -300 would have gone on to page 3.
  slider->MoveRight();
  slider->EndDrag(-300.0f);
  EXPECT_EQ(slider->CurSlideIndex, 2);
}

// --- the home reward offer ---

struct OfferCase {
  int minutesSinceVideo;
  bool opens;
};

class OfferOpeningTest : public HomeScreensTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferOpeningTest, TheOfferOpensByItselfOnlyAfterThirtyMinutes) {
  // Replaces the one-minute-old video from SetUp. The 29-minute case is 60 s short of the limit,
  // so the wait below cannot carry it across.
  world.Player().SetLastTimeOpenAd(eng::DeviceClock::Now() - GetParam().minutesSinceVideo * 60);
  world.Wait(2.5);
  EXPECT_EQ(ad.IsOpen(), GetParam().opens);
  EXPECT_EQ(world.Events(AnalyticsID::H_2_3_ViewAd_OpenStage), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Minutes, OfferOpeningTest,
                         ::testing::Values(OfferCase{29, false}, OfferCase{30, true}, OfferCase{31, true}));

TEST_F(HomeScreensTest, TheOfferOpensOnceAVisitEvenWhenTheTimeComesLater) {
  world.Player().SetLastTimeOpenAd(eng::DeviceClock::Now() - 29 * 60);
  world.Wait(2.5);
  ASSERT_FALSE(ad.IsOpen());
  // Counting from kNoon, 29 minutes are 1740 s and 61 more make 1801 s, just past the 1800 s
  // limit. The HUD is already open, so the time must be looked at again on later frames and not
  // only on arrival.
  eng::DeviceClock::StartAt(kNoon + 61);  // the device clock reaches the 30 minutes
  world.Tick(2);
  ASSERT_TRUE(ad.IsOpen());
  ASSERT_TRUE(Press(ad, "(Button)Exit"));
  world.Wait(0.5);
  ASSERT_FALSE(ad.IsOpen());
  // No video was watched, so the stored time is unchanged and the offer is long overdue by the
  // clock. Only the once-a-visit rule keeps it shut.
  eng::DeviceClock::StartAt(kNoon + 3600);
  world.Wait(1.0);
  EXPECT_FALSE(ad.IsOpen());
  EXPECT_EQ(world.Events(AnalyticsID::H_2_3_ViewAd_OpenStage), 1);
}

TEST_F(HomeScreensTest, AWatchedVideoGivesOneAppleStoresTheTimeAndShowsTheStageItOpens) {
  // Stage 2 needs 3 apples; the player has 2.
  CSV::CSVStage::InitDataMap(
      "id\tAppleRequired\tStageColor\tAppleFile\tStageIcon\n"
      "1\t0\tB4DD43\tApple_1\tStage_1\n"
      "2\t3\tF4CF19\tApple_2\tStage_2\n"
      "3\t20\tF99D30\tApple_3\tStage_3\n");
  ad.Open();
  world.Tick(8);
  const std::time_t watched = eng::DeviceClock::Now();
  // Called directly in place of a video, so the case covers what follows a successful viewing and
  // not the playing of it.
  ad.OnViewAdSuccess();
  world.Wait(0.15);
  EXPECT_EQ(world.Player().Apple, 3);
  ASSERT_TRUE(world.Player().LastTimeOpenAd());
  // A second of tolerance, because the device clock may move on between the reading above and the
  // moment the time is stored.
  EXPECT_NEAR(static_cast<double>(*world.Player().LastTimeOpenAd()), static_cast<double>(watched), 1.0);
  EXPECT_FALSE(world.Player().CheckViewAd());
  EXPECT_TRUE(ad.getView()->activeSelf());
  EXPECT_FALSE(ad.movieView()->activeSelf());
  // With the exit hidden, the player goes on through GetOK, where the stage is opened.
  EXPECT_FALSE(Button(ad, "(Button)Exit")->Active());
  EXPECT_EQ(world.Events(AnalyticsID::H_4_17_OpenApple), 1);
  EXPECT_EQ(world.Plays("SE_16"), 1);

  ASSERT_TRUE(Press(ad, "(Button)GetOK"));
  // 2 apples and the one won make 3, exactly what stage 2 asks for in the table above, so the
  // highest open stage goes from 1 to 2 and the offer stays to show it.
  EXPECT_EQ(world.Player().StageClearID, 2u);
  EXPECT_TRUE(ad.IsOpen());
  EXPECT_TRUE(ad.openStageView()->activeSelf());
  EXPECT_FALSE(ad.getView()->activeSelf());
  EXPECT_EQ(ad.stageText(false)->Content(), "Stage 2");
  EXPECT_EQ(ad.stageText(true)->Content(), "Stage 2");
  const eng::Color tint = ad.openStageBackground()->image()->color();
  // The colour comes from stage 2's row in the replaced table, as does the icon name awaited
  // below.
  const eng::Color want = Utility::HexToColor("F4CF19");
  EXPECT_NEAR(tint.r, want.r, 1e-3f);
  EXPECT_NEAR(tint.g, want.g, 1e-3f);
  EXPECT_NEAR(tint.b, want.b, 1e-3f);
  // The icon is loaded over later frames, unlike the texts and the tint.
  EXPECT_TRUE(world.TickUntil([&] {
    auto s = ad.stageIcon()->image()->sprite();
    return s && s->name() == "Stage_2";
  }));
}

TEST_F(HomeScreensTest, AnAppleThatOpensNoStageJustClosesTheOffer) {
  ad.Open();
  world.Tick(8);
  ad.OnViewAdSuccess();
  world.Wait(0.15);
  ASSERT_EQ(world.Player().Apple, 3);  // stage 2 asks for 8 here
  ASSERT_TRUE(Press(ad, "(Button)GetOK"));
  world.Wait(0.5);
  EXPECT_FALSE(ad.IsOpen());
  // 3 apples are short of 8, so the apple is kept but no stage opens, and the button closes the
  // offer instead of showing the stage view.
  EXPECT_EQ(world.Player().StageClearID, 1u);
}

}  // namespace
