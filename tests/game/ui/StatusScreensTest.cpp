// The language rule and the three status screens: the loading screen's bar and delayed close, the
// mini-loading wheel and the network-error screen's buttons in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/content/LoadingBase.h"
#include "game/data/CPlayerData.h"
#include "game/data/Panel_Name.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CMiniloadingMediator.h"
#include "game/ui/CNetworkErrorMediator.h"
#include "game/ui/CSaveErrorMediator.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "tests/game/ui/GameTestSupport.h"

using namespace mossgrove;

namespace {

// A job whose progress the test sets.
class FixedJob : public LoadingBase {
 public:
  // The job answers with whatever the test stored last, so a rise or a fall reaches the loading
  // screen on a frame that the test chooses.
  float GetProgress() const override { return value; }
  float value = 0;
};

class StatusScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeManagers(true); }
  int LoadingEvents() const {
    int n = 0;
    // Each comparison adds 0 or 1, so the result is the number of loading events logged since the
    // world was made.
    for (auto& e : world.analytics->events) n += e == AnalyticsID::Z_3_Loading;
    return n;
  }
  gtest_game::GameWorld world{"status"};
};

TEST_F(StatusScreensTest, TheLoadingScreenIsOpenFromTheFirstFrameAndOpeningAgainChangesNothing) {
  LoadingUI* loading = LoadingUI::Instance();
  EXPECT_TRUE(loading->IsOpen());
  EXPECT_TRUE(loading->isLoading());
  EXPECT_EQ(world.ui->GetMediator<LoadingUI>(Panel_Name::Loading), loading);
  // The one event comes from the opening during SetUp; the test itself has not opened anything
  // yet.
  EXPECT_EQ(LoadingEvents(), 1);
  FixedJob job;
  world.loading->StartAddUrl(&job, 8, true);
  job.value = 0.5f;
  // The bar is given time to move away from its start. If Open restarted it, the value noted next
  // would no longer match.
  world.sim.RunFrames(30);
  float bar = loading->barValue();
  loading->Open();
  EXPECT_FLOAT_EQ(loading->barValue(), bar);  // not restarted
  EXPECT_EQ(LoadingEvents(), 1);              // and not logged again
  // StartAddUrl was given the address of a local job, so the release comes while that job still
  // exists.
  world.loading->Release();
}

TEST_F(StatusScreensTest, TheBarApproachesARisingJobOverFramesAndFollowsAFallAtOnce) {
  LoadingUI* loading = LoadingUI::Instance();
  FixedJob job;
  world.loading->StartAddUrl(&job, 8, true);
  job.value = 0.2f;
  world.sim.RunFrames(60);
  // The 8 passed with the job does not scale the bar: a single job at 0.2 ends at 0.2, and sixty
  // frames are enough to come within a thousandth of it.
  EXPECT_NEAR(loading->barValue(), 0.2f, 1e-3);
  job.value = 0.9f;
  world.sim.RunFrames(1);
  float afterOne = loading->barValue();
  // The gap is now 0.7, from 0.2 to 0.9. One frame has to cover some of it but less than 0.4, and
  // three more frames still must not finish it, which rules out both a jump and a bar that stands
  // still.
  EXPECT_GT(afterOne, 0.2f);
  EXPECT_LT(afterOne, 0.6f);
  world.sim.RunFrames(3);
  EXPECT_GT(loading->barValue(), afterOne);
  EXPECT_LT(loading->barValue(), 0.9f);
  job.value = 0.1f;  // a new job starts low
  world.sim.RunFrames(1);
  // The comparison is exact because a fall is not smoothed: one frame takes the bar from above 0.2
  // straight to 0.1.
  EXPECT_FLOAT_EQ(loading->barValue(), 0.1f);
  world.loading->Release();
}

TEST_F(StatusScreensTest, CloseWaitsASecondAndAForceOpenKeepsTheScreenThroughOneClose) {
  LoadingUI* loading = LoadingUI::Instance();
  int closed = 0;
  auto sub = loading->OnClosed.Subscribe([&](eng::Unit) { ++closed; });
  // The forced opening uses up the first Close. The 1.2 seconds after it are longer than the
  // normal delay, so the screen is not merely waiting to close.
  loading->ForceOpen();
  loading->Close();
  world.sim.RunSeconds(1.2);
  EXPECT_TRUE(loading->IsOpen());
  EXPECT_EQ(closed, 0);
  loading->Close();
  // The second Close counts. After 0.8 seconds the screen is still open, and the next 0.4 bring
  // the total to 1.2, past the one-second delay.
  world.sim.RunSeconds(0.8);
  EXPECT_TRUE(loading->IsOpen());
  world.sim.RunSeconds(0.4);
  EXPECT_FALSE(loading->IsOpen());
  EXPECT_EQ(closed, 1);
  loading->Open();
  // No frame runs between this call and the checks: a forced close skips the delay, yet it raises
  // OnClosed like the delayed one.
  loading->ForceClose();
  EXPECT_FALSE(loading->IsOpen());
  EXPECT_EQ(closed, 2);
  sub.Dispose();
}

// The markers stand at the end of a name, in its middle ("StageInfo_EN_Big"), both in one name,
// and nowhere. Plain starts inactive, so a rule that showed every object without a foreign marker
// would be noticed.
constexpr const char* kErrorTree = R"({"name": "Panel_Network_Error", "children": [
  {"name": "(Text)Title_EN", "text": {"text": "No connection"}},
  {"name": "(Text)Title_JP", "text": {"text": "通信エラー"}},
  {"name": "(Button)Update_EN", "image": {}, "button": {}},
  {"name": "(Button)Update_JP", "image": {}, "button": {}},
  {"name": "(Button)Exit", "image": {}, "button": {}, "children": [
    {"name": "(Text)Exit_EN", "text": {}}, {"name": "(Text)Exit_JP", "text": {}}]},
  {"name": "Card", "children": [{"name": "(Text)StageInfo_EN_Big", "text": {}}, {"name": "Both_EN_JP", "text": {}},
                                {"name": "Plain", "active": false, "text": {}}]}
]})";

class NetworkErrorTest : public StatusScreensTest {
 protected:
  void SetUp() override {
    // The order matters: the base class makes the managers, then the player supplies the language,
    // and the three panel files are written before Preload starts to load them.
    StatusScreensTest::SetUp();
    world.Player();
    world.WritePanel(Panel_Name::NetworkError, kErrorTree);
    world.WritePanel(Panel_Name::SaveError, R"({"name": "Panel_Save_Error", "children": []})");
    world.WritePanel(
        Panel_Name::MiniLoading,
        R"({"name": "Panel_MiniLoading", "children": [{"name": "(Image)Loading", "image": {}}]})");
    CWindowManager::Instance()->Preload();
    screen = CWindowManager::Instance()->networkError();
    // Loading takes several frames. A failed ASSERT in SetUp keeps the test body from running, so
    // the tests can use both screens without checking them again.
    ASSERT_TRUE(world.TickUntil(
        [&] { return screen->bLoaded && CWindowManager::Instance()->miniLoading()->bLoaded; }));
  }
  bool Shown(const char* path) {
    // activeSelf is the object's own flag, not that of its parents, so the answer holds even while
    // the screen is closed. The path starts at the panel and has to exist, as the result of Find
    // is used directly.
    return screen->Panelobj()->transform()->Find(path)->gameObject()->activeSelf();
  }
  // The press goes straight to the button component without any pointer input, so a test can also
  // try a button that is hidden.
  void Press(const char* name) { screen->panel()->GetElement<ButtonUI>(name)->Button()->Press(); }
  CNetworkErrorMediator* screen = nullptr;
};

TEST_F(NetworkErrorTest, TheLanguageRuleFollowsThePlayersLanguageWhereverTheMarkerStands) {
  // The player's language has not been set yet, so these checks also show that a new player starts
  // in English.
  EXPECT_TRUE(Shown("(Text)Title_EN"));
  EXPECT_FALSE(Shown("(Text)Title_JP"));
  EXPECT_TRUE(Shown("(Button)Update_EN"));
  EXPECT_FALSE(Shown("(Button)Update_JP"));
  EXPECT_TRUE(Shown("Card/(Text)StageInfo_EN_Big"));  // the marker in the middle of the name counts
  EXPECT_TRUE(Shown("Card/Both_EN_JP"));
  EXPECT_FALSE(Shown("Card/Plain"));                // no marker: never touched
  world.Player().SetLangauge(eLanguage::Japanese);  // the screen follows a change while it exists
  EXPECT_FALSE(Shown("(Text)Title_EN"));
  EXPECT_TRUE(Shown("(Text)Title_JP"));
  EXPECT_TRUE(Shown("(Button)Update_JP"));
  EXPECT_TRUE(Shown("(Button)Exit/(Text)Exit_JP"));
  EXPECT_TRUE(Shown("Card/Both_EN_JP"));
  EXPECT_FALSE(Shown("Card/(Text)StageInfo_EN_Big"));
  EXPECT_FALSE(Shown("Card/Plain"));
}

TEST_F(NetworkErrorTest, RetryWorksInBothLanguagesAndTheButtonsDoNothingWithoutActions) {
  Press("(Button)Update_EN");
  Press("(Button)Exit");  // no callbacks yet: nothing happens
  int refresh = 0, exits = 0;
  CWindowManager::Instance()->ShowNetWorkError([&] { ++refresh; }, [&] { ++exits; });
  EXPECT_TRUE(CWindowManager::Instance()->IsShowNetworkError());
  Press("(Button)Update_EN");
  Press("(Button)Update_JP");  // hidden in English: a player cannot press it
  EXPECT_EQ(refresh, 1);
  world.Player().SetLangauge(eLanguage::Japanese);
  world.sim.RunFrames(1);
  Press("(Button)Update_JP");
  Press("(Button)Exit");
  // One press of the English button and one of the Japanese button count. The presses made before
  // the callbacks were given are not kept and delivered later, which is also why exits stays at 1.
  EXPECT_EQ(refresh, 2);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(screen->IsOpen());  // the caller hides it
  CWindowManager::Instance()->HideNetWorkError();
  EXPECT_FALSE(CWindowManager::Instance()->IsShowNetworkError());
}

TEST_F(NetworkErrorTest, TheMiniLoadingWheelTurnsThirtyDegreesClockwiseEachFrameAboveTheOtherScreens) {
  CMiniloadingMediator* mini = CWindowManager::Instance()->miniLoading();
  // Another screen is opened first, so that the wheel's panel has something to be placed above. It
  // must then be the last child of its parent.
  CWindowManager::Instance()->ShowNetWorkError(nullptr, nullptr);
  CWindowManager::Instance()->ShowMiniLoading();
  eng::Transform* t = mini->Panelobj()->transform();
  EXPECT_EQ(t->GetSiblingIndex(), t->parent()->childCount() - 1);
  eng::Transform* wheel = mini->panel()->GetElement<ImageUI>("(Image)Loading")->rectTransform();
  // One frame passes before the first reading, so both angles are taken with the wheel already
  // turning.
  world.sim.RunFrames(1);
  float a0 = wheel->localEulerAngles().z;
  world.sim.RunFrames(1);
  float a1 = wheel->localEulerAngles().z;
  // Clockwise means a falling z angle. Adding 360 before the remainder keeps the difference right
  // across the wrap: from 10 to 340 degrees gives 10 - 340 + 360 = 30.
  EXPECT_NEAR(std::fmod(a0 - a1 + 360.0f, 360.0f), 30.0f, 1e-2);
  CWindowManager::Instance()->HideMiniLoading();
  EXPECT_FALSE(mini->IsOpen());
}

}  // namespace

namespace {

constexpr const char* kSaveErrorTree = R"({"name": "Panel_Save_Error", "children": [
  {"name": "(Text)Title_EN", "text": {"text": "Progress not saved"}},
  {"name": "(Text)Title_JP", "text": {"text": "保存できませんでした"}},
  {"name": "(Button)OK", "image": {}, "button": {}}
]})";

// A save of the player record that fails during play opens the notice over the open screens, in the
// player's language; OK closes it, and a save that works opens nothing.
TEST_F(StatusScreensTest, AFailedSaveShowsTheSaveNoticeUntilOK) {
  const std::filesystem::path prefs = mtest::ScratchDir("status-save");
  // The store is pointed at a scratch folder before the player is made, so the record is saved
  // where the test can spoil the location.
  eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>(prefs));
  world.Player();
  world.WritePanel(Panel_Name::SaveError, kSaveErrorTree);
  world.WritePanel(Panel_Name::NetworkError, kErrorTree);
  world.WritePanel(Panel_Name::MiniLoading,
                   R"({"name": "Panel_MiniLoading", "children": [{"name": "(Image)Loading", "image": {}}]})");
  CWindowManager::Instance()->Preload();
  CSaveErrorMediator* notice = CWindowManager::Instance()->saveError();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(world.TickUntil([&] { return notice->bLoaded; }));
  // A save that works comes first. It shows that the later failure is due to the changed folder,
  // and that a good save opens no notice.
  ASSERT_TRUE(CPlayerData::Instance()->SaveData());
  EXPECT_FALSE(CWindowManager::Instance()->IsShowSaveError());

  // The folder gives way to a plain file of the same name, so nothing can be written beneath that
  // path any more.
  std::filesystem::remove_all(prefs);
  { std::ofstream(prefs) << "a file where the folder was"; }
  eng::LogCapture log;
  EXPECT_FALSE(CPlayerData::Instance()->SaveData());
  // The notice is looked for after a second of frames, not directly after the failed save.
  world.sim.RunSeconds(1);
  EXPECT_TRUE(CWindowManager::Instance()->IsShowSaveError());
  EXPECT_TRUE(log.Contains("player data: the progress could not be saved"));
  auto shown = [&](const char* path) {
    return notice->Panelobj()->transform()->Find(path)->gameObject()->activeSelf();
  };
  EXPECT_TRUE(shown("(Text)Title_EN"));
  EXPECT_FALSE(shown("(Text)Title_JP"));
  notice->panel()->GetElement<ButtonUI>("(Button)OK")->Button()->Press();
  world.sim.RunSeconds(1);
  EXPECT_FALSE(CWindowManager::Instance()->IsShowSaveError());
  std::filesystem::remove(prefs);
}

}  // namespace
