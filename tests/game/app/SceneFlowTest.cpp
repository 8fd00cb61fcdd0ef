// The start-up path with the real driver: the splash and its AR check, the first start's language choice,
// the init scene's states, the choice between the first tutorial course and home, and scene switches.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Sprite.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/SimArTracking.h"
#include "engine/ui/Button.h"
#include "game/app/CGameManager.h"
#include "game/app/CGameSceneController.h"
#include "game/app/CHomeSceneController.h"
#include "game/app/CSplashScreen.h"
#include "game/app/Driver.h"
#include "game/app/InitSceneController.h"
#include "game/app/MainScene.h"
#include "game/core/SceneWrapper.h"
#include "game/data/PlayerPrefKey.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/CUIAtlasCache.h"
#include "game/util/Utility.h"
#include "tests/game/app/SceneContent.h"

using namespace mossgrove;
using eng::services::ArAvailability;
using SceneFrameWork::SceneFactory;

namespace {

constexpr const char* kSplash = R"({"name": "Panel_Splash", "children": [
  {"name": "Splash", "image": {}},
  {"name": "Langaguge", "active": false, "children": [
    {"name": "(Button)English", "image": {}, "button": {}},
    {"name": "(Button)Japanese", "image": {}, "button": {}}]}]})";

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Everything();
    gtest_game::InstallStandInReaders();
    world.WriteUi(UITool::GetPanelRelativePath("Panel_Splash"), kSplash);
    world.WritePanel("Panel_MiniLoading", R"({"name": "Panel_MiniLoading"})");
    world.WritePanel("Panel_Network_Error", R"({"name": "Panel_Network_Error"})");
    sim = std::make_unique<eng::services::SimArTracking>();
    // Taken before the move, because the fixture's own pointer gives the object up to the service;
    // the AR test steers the simulation through this one.
    simAr = sim.get();
    eng::services::ArTrackingService::Install(std::move(sim));
  }
  // The world's end puts the game state back; the AR service is the engine's.
  void TearDown() override { eng::services::ArTrackingService::Install(nullptr); }
  /// A player who has been here before.
  void SecondStart() {
    world.Player();
    // The same value the first-start test finds stored once its run is over.
    eng::PreferenceStore::Current().SetInt(PlayerPrefKey::PLAYER_FIRST, 1);
    CPlayerData::Dispose();  // the next start reads the stored record
  }
  eng::GameObject* Language() const { return splash ? splash->Langaguge.get() : nullptr; }
  std::vector<std::string> States(const eng::LogCapture& log) const {
    std::vector<std::string> out;
    for (auto& l : log.lines())
      if (l.rfind("State ", 0) == 0) out.push_back(l.substr(6));
    return out;
  }
  bool InGame() const {
    // A controller is already current right after LoadScene, before its loading steps have run, so
    // its class alone does not show that the scene is ready; the game state is checked with it.
    return dynamic_cast<CGameSceneController*>(SceneFactory::Current()) &&
           CGameManager::Instance()->gameState() == eGameSceneState::GameScene;
  }
  bool AtHome() const {
    return dynamic_cast<CHomeSceneController*>(SceneFactory::Current()) &&
           CGameManager::Instance()->gameState() == eGameSceneState::FloorScene;
  }

  // Declared before the content, which keeps a reference to it: members are destroyed in reverse
  // order, so the world outlives its user.
  gtest_game::GameWorld world{"sceneflow"};
  gtest_game::SceneContent content{world};
  std::unique_ptr<eng::services::SimArTracking> sim;
  eng::services::SimArTracking* simAr = nullptr;
  CSplashScreen* splash = nullptr;
};

TEST_F(SceneFlowTest, FirstStartShowsTheChoiceAfterTwoSecondsAndATapOnEnglishLeadsToTheFirstCourse) {
  eng::LogCapture log;
  splash = CSplashScreen::LoadFirstScene();
  // 1.9 seconds and then 0.2 more put one check on each side of the two-second mark, at 1.9 and
  // 2.1.
  world.sim.RunSeconds(1.9);
  EXPECT_FALSE(Language()->activeSelf());
  EXPECT_TRUE(splash->Splash->activeSelf());
  world.sim.RunSeconds(0.2);
  ASSERT_TRUE(Language()->activeSelf());  // the very first start asks first
  EXPECT_FALSE(splash->Splash->activeSelf());
  EXPECT_EQ(Driver::Instance(), nullptr);
  world.sim.RunSeconds(3);
  EXPECT_EQ(Driver::Instance(), nullptr);  // it waits for the player

  // Set to the other language first, so that English below can only come from the tap and not from
  // a default.
  world.Player().SetLangauge(eLanguage::Japanese);
  ASSERT_TRUE(Language()
                  ->transform()
                  ->Find("(Button)English")
                  ->gameObject()
                  ->GetComponent<eng::ui::Button>()
                  ->Press());
  EXPECT_EQ(world.Player().Language, eLanguage::English);
  // No frame has run since the press, so the button's own handler must have brought the driver up.
  ASSERT_NE(Driver::Instance(), nullptr);
  EXPECT_EQ(eng::World::ActiveScene().name(), "Main");
  ASSERT_TRUE(world.FramesUntil([&] { return InGame(); }));
  // LoadFileFromServer is absent because nothing set the driver's bUseServerStorage.
  EXPECT_EQ(States(log), (std::vector<std::string>{"LoadFileLocal", "LoadData", "InitSceneFinished"}));
  // Course 1 is the tutorial row in the course table that SceneContent writes.
  EXPECT_EQ(CStageCourseModel::CourseID, 1u);
  EXPECT_EQ(eng::PreferenceStore::Current().GetInt(PlayerPrefKey::PLAYER_FIRST), 1);
  auto& ev = world.analytics->events;
  EXPECT_NE(std::find(ev.begin(), ev.end(), AnalyticsID::P_2_Tutorial_OnlyOne), ev.end());
  EXPECT_EQ(log.Count("Scene loaded: Home"), 0);  // the home scene is not shown on the first start
}

TEST_F(SceneFlowTest, SecondStartGoesFromTheSplashToHomeWithoutTheChoice) {
  SecondStart();
  eng::LogCapture log;
  splash = CSplashScreen::LoadFirstScene();
  world.sim.RunSeconds(1.9);
  EXPECT_EQ(Driver::Instance(), nullptr);  // never before the splash's two seconds
  world.sim.RunSeconds(0.2);
  ASSERT_NE(Driver::Instance(), nullptr);
  EXPECT_FALSE(log.Contains("Language choice"));
  ASSERT_TRUE(world.FramesUntil([&] { return AtHome(); }));
  auto& ev = world.analytics->events;
  EXPECT_EQ(std::find(ev.begin(), ev.end(), AnalyticsID::P_2_Tutorial_OnlyOne), ev.end());
}

TEST_F(SceneFlowTest, TheSplashsOwnAtlasGoesWithTheSplashWhileOtherAtlasesStay) {
  // Two atlases of one 4 x 4 picture each: the splash draws from "Splash", home keeps "Common".
  const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
  // The pixel buffer is 4 x 4 x 4 = 64 bytes, four for each pixel.
  const std::vector<uint8_t> png = eng::PngCodec::Encode(4, 4, rgba.data());
  for (const char* atlas : {"Splash", "Common"}) {
    const std::string relative = UITool::GetTextureUIRelativePath(atlas);
    world.Write(relative, eng::PackageKind::Texture, "atlas.png", std::string(png.begin(), png.end()));
    // The sprite table sits beside the atlas under the same path with ".sprites" added. Its entry
    // "Logo" is what makes "Splash/Logo" and "Common/Logo" resolve: atlas name, slash, sprite
    // name.
    world.WriteData(
        relative + ".sprites",
        R"({"width": 4, "height": 4, "sprites": {"Logo": {"x": 0, "y": 0, "width": 4, "height": 4}}})");
  }
  // Replaces the panel from SetUp, whose images name no sprite, so that this splash really holds a
  // picture from its atlas. It must be written before the splash loads.
  world.WriteUi(UITool::GetPanelRelativePath("Panel_Splash"), R"({"name": "Panel_Splash", "children": [
    {"name": "Splash", "image": {"sprite": "Splash/Logo"}},
    {"name": "Langaguge", "active": false}]})");
  SecondStart();
  splash = CSplashScreen::LoadFirstScene();
  // Weak, so that the test does not keep the textures alive itself. The sprites found below are
  // strong references, and the inner block ends them before the splash goes; held any longer, they
  // could keep the splash texture from expiring.
  std::weak_ptr<eng::Texture> splashPicture, commonPicture;
  {
    const auto logo = CUIAtlasCache::Find("Splash/Logo");
    const auto common = CUIAtlasCache::Find("Common/Logo");
    ASSERT_TRUE(logo && common);
    splashPicture = logo->texture();
    commonPicture = common->texture();
  }
  world.sim.RunSeconds(2.1);
  ASSERT_TRUE(world.FramesUntil([&] { return AtHome(); }));
  EXPECT_TRUE(splashPicture.expired());                    // its GPU copy went with it
  EXPECT_FALSE(commonPicture.expired());                   // kept for the screens that follow
  EXPECT_NE(CUIAtlasCache::Find("Splash/Logo"), nullptr);  // a later ask reads it again
}

TEST_F(SceneFlowTest, ALanguageFromTheCommandLineAnswersTheChoice) {
  // Without SecondStart this is a very first start, which would otherwise wait for a tap. The
  // driver's presence after 2.1 seconds shows that the given language took the tap's place.
  CSplashScreen::SetCommandLineLanguage(eLanguage::Japanese);
  splash = CSplashScreen::LoadFirstScene();
  world.sim.RunSeconds(2.1);
  ASSERT_NE(Driver::Instance(), nullptr);
  EXPECT_EQ(world.Player().Language, eLanguage::Japanese);
}

TEST_F(SceneFlowTest, EveryArAnswerIsLoggedAndOnlySupportedAndInstalledTurnsArOn) {
  struct Case {
    ArAvailability answer;
    const char* text;
    bool on;
    int installs;
  };
  const Case cases[] = {
      {ArAvailability::UnknownError, "Unknown Error", false, 0},
      {ArAvailability::UnknownChecking, "Unknown Checking", false, 0},
      {ArAvailability::UnknownTimedOut, "Unknown Timed out", false, 0},
      {ArAvailability::UnsupportedDeviceNotCapable, "Unsupported Device Not Capable", false, 0},
      {ArAvailability::SupportedNotInstalled, "Supported, not installed, requesting installation", false, 1},
      {ArAvailability::SupportedApkTooOld, "Supported apk too old", false, 0},
      {ArAvailability::SupportedInstalled, "Supported and installed", true, 0},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    simAr->SetAvailabilityAnswer(c.answer);
    // One simulated service counts requests over the whole loop, so each case compares the
    // difference. After the fifth case the total is 1, and the two that follow must still add 0.
    int installsBefore = simAr->installRequests();
    // Starting from the opposite of the expected value means the check passes only if the splash
    // writes the mode, both when it turns AR on and when it turns it off.
    world.Player().ARMode = !c.on;  // whatever an earlier save said
    CSplashScreen* s = CSplashScreen::LoadFirstScene();
    // No time is run in this loop: the check has to be complete when LoadFirstScene returns.
    EXPECT_TRUE(s->checkedAR());
    EXPECT_TRUE(log.Contains(c.text)) << c.text;
    EXPECT_EQ(world.Player().ARMode, c.on) << c.text;
    EXPECT_EQ(Utility::IsSupportedAR(), c.on) << c.text;
    EXPECT_EQ(simAr->installRequests() - installsBefore, c.installs) << c.text;
  }
}

// A content-server update that finishes when the test says so.
class FakeServerFiles : public IServerFileManager {
 public:
  // Only counts the call. Completion is not raised here, so the init scene stays in its server
  // state until the test raises it.
  void StartLoadFiles() override { ++*started; }
  void Dispose() override {}
  // Points at a counter in the test and has no default, so the factory must set it before the
  // object is started.
  int* started;
  // Not an owner: the factory records the object here just before handing it over, so the test can
  // still reach its completion.
  static inline FakeServerFiles* last = nullptr;
};

TEST_F(SceneFlowTest, TheServerUpdateRunsOnlyWhenTheDriverAsksForIt) {
  int started = 0;
  // Kept as a lambda because the factory has to be installed a second time, after the engine reset
  // between the two runs.
  auto fakeServer = [&] {
    InitSceneController::SetServerFileManagerFactory([&] {
      auto f = std::make_unique<FakeServerFiles>();
      f->started = &started;
      FakeServerFiles::last = f.get();
      return f;
    });
  };
  fakeServer();
  SecondStart();
  {
    eng::LogCapture log;
    MainScene::Load();
    ASSERT_TRUE(world.FramesUntil([&] { return AtHome(); }));
    EXPECT_EQ(States(log), (std::vector<std::string>{"LoadFileLocal", "LoadData", "InitSceneFinished"}));
    // The factory was installed for this run too, so zero shows that the driver's setting decides
    // and not the presence of a file manager.
    EXPECT_EQ(started, 0);
  }
  mtest::ResetEngine();  // a new run: the driver's end put the game state back, the set-up runs again
  SceneFactory::Reset();
  world.Restart();
  gtest_game::InstallStandInReaders();
  fakeServer();
  eng::LogCapture log;
  Driver* driver = MainScene::Load();
  // Set after Load but before the first frame; the init scene still takes the server step, so the
  // setting is read late enough for this.
  driver->bUseServerStorage = true;
  ASSERT_TRUE(world.FramesUntil([&] { return started == 1; }));
  // Twenty idle frames show that the state holds and does not move on by itself.
  world.Frame(20);
  EXPECT_EQ(States(log), (std::vector<std::string>{"LoadFileLocal", "LoadFileFromServer"}));
  // Raising completion by hand carries the states through LoadData to InitSceneFinished within
  // this call, as no frame runs before the next check.
  FakeServerFiles::last->OnLoadComplete.OnNext(eng::Unit{});
  EXPECT_EQ(States(log), (std::vector<std::string>{"LoadFileLocal", "LoadFileFromServer", "LoadData",
                                                   "InitSceneFinished"}));
  EXPECT_TRUE(world.FramesUntil([&] { return AtHome(); }));
}

TEST_F(SceneFlowTest, ReplayingTheGameSceneDisposesTheRunningOneAndLeavingAScenePartWayStopsItsJob) {
  SecondStart();
  MainScene::Load();
  ASSERT_TRUE(world.FramesUntil([&] { return AtHome(); }));
  CStageCourseModel::SetCourse(11);
  // Capturing starts only after home is reached, so the lines counted below belong to the two game
  // loads.
  eng::LogCapture log;
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
  EXPECT_TRUE(log.Contains("Unload start"));
  EXPECT_EQ(SceneWrapper::Instance()->CurScene, eSceneType::GAME);
  auto* first = dynamic_cast<CGameSceneController*>(SceneFactory::Current());
  ASSERT_NE(first, nullptr);
  world.Frame(3);                                         // part-way through its steps
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);  // replay
  auto* second = SceneFactory::Current();
  EXPECT_NE(second, first);
  ASSERT_TRUE(world.FramesUntil([&] { return InGame(); }));
  // Extra frames after the replay is ready give a leftover first job the chance to finish and log
  // a second "Scene loaded: Game", which the count of 1 would catch.
  world.Frame(30);
  EXPECT_EQ(log.Count("Scene loaded: Game"), 1);  // the first job never finished
  EXPECT_TRUE(log.Contains("Unload finished"));
  SceneWrapper::Instance()->LoadScene(eSceneType::STORY);  // never loaded: nothing happens
  EXPECT_EQ(SceneFactory::Current(), second);
}

}  // namespace
