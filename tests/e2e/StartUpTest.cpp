// The game's start on the real built content, in process, through the same input path as a finger: the
// first start's language choice answered by a scripted tap, then the init scene and the first tutorial
// course; a second start straight to home; the status screens in both languages. With MOSSGROVE_SHOTS set
// to a folder (and a display, e.g. SDL_VIDEODRIVER=offscreen) it also writes pictures of the splash, the
// language choice, the loading screen part-way and the network-error screen in English and Japanese.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screenshot.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/time/Application.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/app/CGameManager.h"
#include "game/app/CGameSceneController.h"
#include "game/app/CHomeSceneController.h"
#include "game/app/CSplashScreen.h"
#include "game/app/CWindowManager.h"
#include "game/app/Driver.h"
#include "game/app/GameFonts.h"
#include "game/app/ProgramServices.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/core/SceneFactory.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVGameConfig.h"
#include "game/data/PlayerPrefKey.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/CNetworkErrorMediator.h"
#include "game/ui/CSaveErrorMediator.h"
#include "game/ui/LoadingUI.h"
#include "game/util/GameState.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
namespace fs = std::filesystem;

namespace {

// One run of the game in the whole-game test run, on a preference folder of the test's choosing: no
// language from the command line, adverts locked, and whether this is a first start is for the stored
// preferences to say. With MOSSGROVE_SHOTS set it draws, for pictures.
class GameRun {
 public:
  explicit GameRun(const fs::path& prefs) : run(prefs, Settings()) {}

  void Frames(int n) { run.Frames(n); }
  template <class F>
  bool Until(F done, int limit = 900) {
    return run.Until(done, limit);
  }
  /// Writes a picture of the next drawn frame when pictures were asked for.
  void Shot(const std::string& name) {
    if (!run.drawing) return;
    eng::Screenshot::Reset();
    eng::Screenshot::Schedule((fs::path(Shots()) / name).string(), eng::Time::time());
    Frames(2);
    EXPECT_TRUE(eng::Screenshot::written()) << name;
  }
  /// A finger down and up on the middle of a canvas element, through the input module and the event system.
  void Tap(eng::GameObject* element) {
    auto* rt = dynamic_cast<eng::ui::RectTransform*>(element->transform());
    ASSERT_NE(rt, nullptr);
    auto c = rt->GetWorldCorners();
    eng::Vec2 middle((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    run.finger.TouchDown(1, middle);
    Frames(2);
    run.finger.TouchUp(1, middle);
    Frames(2);
  }

 private:
  static std::string Shots() { return std::getenv("MOSSGROVE_SHOTS") ? std::getenv("MOSSGROVE_SHOTS") : ""; }
  static gamerun::GameSceneRun::Options Settings() {
    gamerun::GameSceneRun::Options o;
    o.language = std::nullopt;
    o.lockAds = true;
    o.returning = false;
    o.draw = !Shots().empty();
    return o;
  }
  gamerun::GameSceneRun run;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool InGame() {
  return dynamic_cast<CGameSceneController*>(SceneFrameWork::SceneFactory::Current()) &&
         CGameManager::Instance()->gameState() == eGameSceneState::GameScene;
}
bool AtHome() {
  return dynamic_cast<CHomeSceneController*>(SceneFrameWork::SceneFactory::Current()) &&
         CGameManager::Instance()->gameState() == eGameSceneState::FloorScene;
}

// The desktop's language for the length of a test: the four variables the choice reads, put back after.
class DesktopLanguage {
 public:
  explicit DesktopLanguage(const char* lang) {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    setenv("LANG", lang, 1);
  }
  ~DesktopLanguage() {
    for (const auto& [name, value] : m_saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  DesktopLanguage(const DesktopLanguage&) = delete;
  DesktopLanguage& operator=(const DesktopLanguage&) = delete;

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST(StartUpTest, TheLanguageChoiceHighlightsTheDesktopsLanguageAndEnterOrSpaceTakeIt) {
  struct Case {
    const char* lang;
    eng::KeyCode key;
    eLanguage suggested;
  };
  for (const Case& c : {Case{"ja_JP.UTF-8", eng::KeyCode::Return, eLanguage::Japanese},
                        Case{"en_GB.UTF-8", eng::KeyCode::Space, eLanguage::English},
                        Case{"C", eng::KeyCode::Return, eLanguage::English}}) {
    SCOPED_TRACE(c.lang);
    DesktopLanguage desktop(c.lang);
    gamerun::GameSceneRun::Options o;
    o.language = std::nullopt;
    o.lockAds = true;
    o.returning = false;
    gamerun::GameSceneRun run(mtest::ScratchDir("e2e-start-desktop-language"), o);
    CSplashScreen* splash = CSplashScreen::LoadFirstScene();
    ASSERT_TRUE(run.Until([&] { return splash->Langaguge && splash->Langaguge->activeInHierarchy(); }));
    EXPECT_EQ(splash->highlighted(), c.suggested);
    for (eLanguage each : {eLanguage::English, eLanguage::Japanese}) {
      const char* button = each == eLanguage::English ? "(Button)English" : "(Button)Japanese";
      eng::Transform* leaf = splash->Langaguge->transform()->Find(std::string(button) + "/Suggested");
      ASSERT_NE(leaf, nullptr) << button;
      EXPECT_EQ(leaf->gameObject()->activeInHierarchy(), each == c.suggested) << button;
    }
    // The player still chooses: nothing is taken until a key or a tap.
    run.Frames(30);
    EXPECT_EQ(Driver::Instance(), nullptr);
    run.finger.KeyDown(c.key);
    run.Frames(1);
    run.finger.KeyUp(c.key);
    ASSERT_TRUE(run.Until([] { return Driver::Instance() != nullptr; }, 60)) << "the key chose nothing";
    EXPECT_EQ(CPlayerData::Instance()->data->Language, c.suggested);
  }
}

TEST(StartUpTest, FirstStartTapsEnglishAndPlaysTheFirstCourseThenTheSecondStartGoesHome) {
  fs::path prefs = mtest::ScratchDir("e2e-start");
  {
    GameRun run(prefs);
    eng::LogCapture log;
    CSplashScreen* splash = CSplashScreen::LoadFirstScene();
    run.Frames(30);
    run.Shot("splash.png");
    ASSERT_TRUE(run.Until([&] { return splash->Langaguge && splash->Langaguge->activeInHierarchy(); }));
    EXPECT_GE(eng::Time::time(), 2.0);
    run.Frames(10);
    run.Shot("language_choice.png");
    eng::Transform* english = splash->Langaguge->transform()->Find("(Button)English");
    ASSERT_NE(english, nullptr);
    run.Tap(english->gameObject());
    ASSERT_NE(Driver::Instance(), nullptr) << "the tap did not reach the English button";
    EXPECT_EQ(CPlayerData::Instance()->data->Language, eLanguage::English);
    // The loading screen part-way through the game scene's job.
    if (run.Until(
            [] { return LoadingManager::Instance() && LoadingManager::Instance()->GetProgress() > 0.35f; })) {
      run.Frames(4);
      run.Shot("loading_midway.png");
    }
    ASSERT_TRUE(run.Until([] { return InGame(); }));
    std::vector<std::string> states;
    for (auto& l : log.lines())
      if (l.rfind("State ", 0) == 0) states.push_back(l);
    EXPECT_EQ(states,
              (std::vector<std::string>{"State LoadFileLocal", "State LoadData", "State InitSceneFinished"}));
    EXPECT_EQ(log.Count("Scene loaded: Home"), 0);
  }
  EXPECT_NE(ReadFile(prefs / "preferences.json").find(PlayerPrefKey::PLAYER_FIRST), std::string::npos);
  std::string analytics = ReadFile(prefs / "analytics.jsonl");
  EXPECT_NE(analytics.find(AnalyticsID::P_2_Tutorial_OnlyOne), std::string::npos);
  {
    GameRun run(prefs);
    eng::LogCapture log;
    CSplashScreen::LoadFirstScene();
    ASSERT_TRUE(run.Until([] { return AtHome(); }));
    EXPECT_FALSE(log.Contains("Language choice"));
  }
  std::string after = ReadFile(prefs / "analytics.jsonl");
  EXPECT_EQ(
      after.find(AnalyticsID::P_2_Tutorial_OnlyOne, analytics.find(AnalyticsID::P_2_Tutorial_OnlyOne) + 1),
      std::string::npos);  // the tutorial event belongs to the first start only
}

TEST(StartUpTest, TheNetworkErrorScreenInBothLanguages) {
  fs::path prefs = mtest::ScratchDir("e2e-network");
  GameRun run(prefs);
  CSplashScreen::SetCommandLineLanguage(eLanguage::English);
  CSplashScreen::LoadFirstScene();
  ASSERT_TRUE(run.Until([] { return InGame(); }));
  run.Until([] { return !LoadingUI::Instance()->IsOpen(); }, 120);
  LoadingUI::Instance()->ForceClose();  // the battle would close it; this game scene has no battle yet
  int retries = 0;
  CWindowManager::Instance()->ShowNetWorkError([&] { ++retries; }, [] {});
  CNetworkErrorMediator* screen = CWindowManager::Instance()->networkError();
  ASSERT_TRUE(run.Until([&] { return screen->bLoaded && screen->IsOpen(); }));
  run.Frames(5);
  run.Shot("network_error_en.png");
  eng::Transform* retry = screen->Panelobj()->transform()->Find("Card/(Button)Update_EN");
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(retry->gameObject()->activeInHierarchy());
  run.Tap(retry->gameObject());
  EXPECT_EQ(retries, 1);
  CPlayerData::Instance()->data->SetLangauge(eLanguage::Japanese);
  run.Frames(5);
  run.Shot("network_error_ja.png");
  eng::Transform* retryJp = screen->Panelobj()->transform()->Find("Card/(Button)Update_JP");
  EXPECT_TRUE(retryJp->gameObject()->activeInHierarchy());
  EXPECT_FALSE(retry->gameObject()->activeInHierarchy());
  run.Tap(retryJp->gameObject());
  EXPECT_EQ(retries, 2);
}

// The content-server update on the start path: with a server, its three files are fetched and home opens
// on its configuration; with nothing listening, home opens on the packaged one at once.
TEST(StartUpTest, TheContentServersConfigurationIsUsedAndAServerThatIsDownStillLeadsHome) {
  mtest::LoopbackHttpServer server;
  const std::string base = "/Brightfold/Lanternfish/Data/Raw/";
  server.Set(
      base + "gameconfig.txt",
      mtest::LoopbackHttpServer::Response::Body(
          200,
          "id\tiVersion\tsServerAsset\tsCognitoPoolId\tsInterstitial_ID_iOS\tsInterstitial_ID_Android\t"
          "sVideo_ID_iOS\tsVideo_ID_Android\tsDes\n1\t42\tserver/\t\t\t\t\t\tfrom the test server\n"));
  server.Set(base + "stage.txt", mtest::LoopbackHttpServer::Response::Body(200, "stages"));
  server.Set(base + "character.txt", mtest::LoopbackHttpServer::Response::Body(200, "characters"));
  for (const bool up : {true, false}) {
    SCOPED_TRACE(up ? "server up" : "nothing listening");
    gamerun::GameSceneRun::Options o;
    o.contentServer =
        up ? server.Url(base) : "http://127.0.0.1:" + std::to_string(mtest::UnusedLoopbackPort()) + base;
    gamerun::GameSceneRun run(mtest::ScratchDir("e2e-content-server"), o);
    eng::LogCapture log;
    ASSERT_TRUE(run.BootToHome());
    EXPECT_TRUE(log.Contains("State LoadFileFromServer"));
    auto config = CSVData<CSV::CSVGameConfig>::Get(1);
    ASSERT_NE(config, nullptr);
    if (up) {
      EXPECT_EQ(log.Count("Fetching " + server.Url(base)), 3);
      EXPECT_EQ(config->iVersion, 42);
      EXPECT_EQ(config->sDes, "from the test server");
    } else {
      EXPECT_TRUE(log.Contains("the packaged data is used"));
      EXPECT_NE(config->sDes, "from the test server");
    }
  }
}

// A save that fails during play (here the preference folder is gone and a file stands in its place) opens
// the notice from the built content over the game, in both languages; OK closes it.
TEST(StartUpTest, TheSaveNoticeInBothLanguages) {
  fs::path prefs = mtest::ScratchDir("e2e-save-notice");
  GameRun run(prefs);
  CSplashScreen::SetCommandLineLanguage(eLanguage::English);
  CSplashScreen::LoadFirstScene();
  ASSERT_TRUE(run.Until([] { return InGame(); }));
  run.Until([] { return !LoadingUI::Instance()->IsOpen(); }, 120);
  LoadingUI::Instance()->ForceClose();
  CSaveErrorMediator* notice = CWindowManager::Instance()->saveError();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(run.Until([&] { return notice->bLoaded; }));
  EXPECT_FALSE(notice->IsOpen());
  fs::remove_all(prefs);
  { std::ofstream(prefs) << "a file where the folder was"; }
  EXPECT_FALSE(CPlayerData::Instance()->SaveData());
  ASSERT_TRUE(run.Until([&] { return notice->IsOpen(); }));
  run.Frames(5);
  run.Shot("save_error_en.png");
  eng::Transform* title = notice->Panelobj()->transform()->Find("Card/(Text)Title_EN");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->gameObject()->activeInHierarchy());
  CPlayerData::Instance()->data->SetLangauge(eLanguage::Japanese);
  run.Frames(5);
  run.Shot("save_error_ja.png");
  EXPECT_FALSE(title->gameObject()->activeInHierarchy());
  eng::Transform* ok = notice->Panelobj()->transform()->Find("Card/(Button)OK");
  ASSERT_NE(ok, nullptr);
  run.Tap(ok->gameObject());
  EXPECT_TRUE(run.Until([&] { return !notice->IsOpen(); }, 60));
  fs::remove(prefs);
  fs::create_directories(prefs);
}

}  // namespace
