// Loading jobs: the request-counting job, the nine weighted scene steps, decorations placed from the scene
// configuration, missing content, and jobs of a scene that was left.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/app/CGameManager.h"
#include "game/app/CHomeSceneController.h"
#include "game/content/CLightmapData.h"
#include "game/content/ClientInitLoading.h"
#include "game/content/SceneDynamicHide.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CSVScene.h"
#include "tests/game/app/SceneContent.h"

using namespace mossgrove;
using SceneFrameWork::SceneFactory;

namespace {

class LoadingJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Everything();
    world.MakeManagers(true);
    CGameManager::Instance()->Init();
    gtest_game::InstallStandInReaders();
    DataMapManager::Instance()->LoadFile();
    // LoadFile returns before its tables are in, so the world is ticked until scene 1 can be
    // looked up. Waiting for the active loads to reach 0 also keeps leftover reads out of the
    // counts the tests take. A failure here skips the test body.
    ASSERT_TRUE(
        world.TickUntil([] { return CSV::CSVScene::Get(1) != nullptr && LoadHelper::ActiveCount() == 0; }));
  }
  // Creating the controller also starts its job; no test makes a separate start call.
  CHomeSceneLoading* StartHome() { return SceneFactory::Create<CHomeSceneController>()->loading(); }
  eng::GameObject* Placed(const std::string& path) {
    eng::GameObject* g = eng::World::ActiveScene().FindByPath("Home/DynamicObject/" + path);
    return g;
  }

  // Must stay above content, which is built from it: members are constructed in the order they are
  // declared and destroyed in reverse.
  gtest_game::GameWorld world{"jobs"};
  gtest_game::SceneContent content{world};
};

TEST_F(LoadingJobsTest, AWindowThatRegisteredNothingCompletesOnTheNextFrameAndAFailedReadStillCounts) {
  ClientInitLoading job;
  int done = 0;
  auto sub = job.OnLoadComplete.Subscribe([&](eng::Unit) { ++done; });
  job.StartLoading();
  EXPECT_EQ(LoadingManager::APACHE_CONNECT_NUM, 8);
  job.EndLoading();
  // Completion is not raised inside EndLoading, even with nothing to wait for; a handler sees it
  // only once a frame has run.
  EXPECT_EQ(done, 0);
  world.Tick();
  EXPECT_EQ(done, 1);

  job.StartLoading();
  job.AddAsset("resources/staticdata/nothing_here.datapak");
  job.AddAsset(UITool::GetPanelRelativePath("Panel_MiniLoading_missing"));
  job.EndLoading();
  EXPECT_EQ(job.requestCount(), 2u);
  // Here done goes from 1 to 2, so the same job can be started again and keeps its subscribers. If
  // a failed read were not counted as finished, the two missing files would hold the job open
  // until the limit of 100.
  ASSERT_TRUE(world.TickUntil([&] { return done == 2; }, 100));  // three reads each, then progress 1
  // The handler holds done by reference, and done is destroyed before job because locals go in
  // reverse order, so the subscription is ended first.
  sub.Dispose();
}

TEST_F(LoadingJobsTest, TheNineStepsRunInOrderAndTheShownProgressNeverGoesDown) {
  eng::LogCapture log;
  CHomeSceneLoading* job = StartHome();
  EXPECT_EQ(CGameManager::Instance()->gameState(), eGameSceneState::LOADING);
  std::vector<std::string> statuses;
  float last = 0;
  bool fell = false;
  // The cap of 600 turns a job that hangs into a failed ASSERT below, not an endless loop.
  for (int i = 0; i < 600 && !job->finished(); ++i) {
    if (statuses.empty() || statuses.back() != job->Status) statuses.push_back(job->Status);
    float p = LoadingManager::Instance()->GetProgress();
    // The small allowance keeps float rounding from being taken for a fall.
    fell = fell || p + 1e-6f < last;
    last = p;
    world.Tick();
  }
  ASSERT_TRUE(job->finished());
  EXPECT_FALSE(fell);
  EXPECT_NEAR(job->GetProgress(), 1.1f, 1e-4);
  const std::vector<std::string> steps = {"LoadConfig",  "LoadDynamicConfig", "LoadTexture",
                                          "LoadShader",  "LoadMaterial",      "LoadScene",
                                          "LoadDynamic", "LoadOtherData",     "LoadOther"};
  std::vector<std::string> seen;
  // Statuses outside the nine are dropped, but order and repeats are kept, so a step that ran
  // twice or out of turn would fail the comparison.
  for (auto& s : statuses)
    if (std::find(steps.begin(), steps.end(), s) != steps.end()) seen.push_back(s);
  EXPECT_EQ(seen, steps);
  EXPECT_EQ(CGameManager::Instance()->gameState(), eGameSceneState::FloorScene);
  EXPECT_EQ(log.Count("Scene loaded: Home"), 1);
  world.Tick(20);
  EXPECT_EQ(log.Count("Scene loaded: Home"), 1);  // late completions do not finish it twice
}

TEST_F(LoadingJobsTest, DecorationsArePlacedFromTheConfigurationOneRequestPerTemplate) {
  long reads = eng::AsyncFileReader::ReadsStarted();
  CHomeSceneLoading* job = StartHome();
  ASSERT_TRUE(world.TickUntil([&] { return job->finished(); }));
  // Config, four dependency lists, one texture, the scene, four templates; and the panels of the six home
  // screens, which this world does not have: each is tried twice before the job ends.
  ASSERT_EQ(job->screens().size(), 6u);
  // The content takes 1 + 4 + 1 + 1 + 4 = 11 reads and the screens 6 * 2 = 12, so 23 in all. Five
  // decorations are checked below against four templates, so at least two of them share a request.
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - reads, 11 + 6 * 2);
  eng::GameObject* a = Placed("Tree/pine_a");
  eng::GameObject* b = Placed("Tree/pine_b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->layer(), 2);
  EXPECT_EQ(a->transform()->localPosition(), eng::Vec3(1, 0, 2));
  EXPECT_EQ(a->transform()->localScale(), eng::Vec3(2, 2, 2));
  EXPECT_NEAR(a->transform()->localEulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(b->transform()->localPosition(), eng::Vec3(-1, 0, 2));
  auto lightmap = [](eng::GameObject* g, const char* part) {
    return g->transform()->Find(part)->gameObject()->GetComponent<CLightmapData>();
  };
  EXPECT_EQ(lightmap(a, "Body")->lightmapIndex, 3);
  EXPECT_EQ(lightmap(a, "Top")->lightmapIndex, 4);
  EXPECT_EQ(lightmap(a, "Top")->lightmapScaleOffset, eng::Vec4(1, 1, 0, 0.5f));
  // Body is 5 here but 3 on pine_a, so the values belong to each placed object and must not be
  // written to something the two trees share.
  EXPECT_EQ(lightmap(b, "Body")->lightmapIndex, 5);
  eng::GameObject* fence = Placed("GUT/fence");
  ASSERT_NE(fence, nullptr);
  EXPECT_EQ(lightmap(fence, "Body")->lightmapIndex, 1);
  eng::GameObject* glow = Placed("AdornEffect/glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(lightmap(glow, "Body")->lightmapIndex, 9);  // effects keep their template's values
  EXPECT_NE(glow->transform()->Find("Top")->gameObject()->GetComponent<SceneDynamicHide>(), nullptr);
  EXPECT_EQ(a->transform()->Find("Top")->gameObject()->GetComponent<SceneDynamicHide>(), nullptr);
  // The weather group has no node in this scene: its decoration goes to the top of the scene.
  eng::GameObject* cloud = eng::World::ActiveScene().FindByName("cloud");
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->transform()->parent(), nullptr);
  // Batched: the trees and the cloud, not the fence (gut) nor the glow (effect).
  std::vector<eng::GameObject*> batched;
  for (auto& r : job->bantchObjects()) batched.push_back(r.get());
  // Comparing whole vectors also fixes the order and rules out extra entries, so a batched fence
  // or glow would fail here.
  EXPECT_EQ(batched, (std::vector<eng::GameObject*>{a, b, cloud}));
}

TEST_F(LoadingJobsTest, MissingContentIsLoggedAndTheJobStillFinishes) {
  // Removed after SetUp and before the job starts, so the job is the one to find it gone. The name
  // on disk is lower case, while the log line keeps the capital in Fence.
  std::filesystem::remove(world.dir /
                          (ToLowerAscii(URLConstants::GetScenePrefabPath("gut", "Fence")) + ".android"));
  eng::LogCapture log;
  CHomeSceneLoading* job = StartHome();
  ASSERT_TRUE(world.TickUntil([&] { return job->finished(); }));
  EXPECT_TRUE(log.Contains("Not found resources/scenes/prefab/gut/Fence.x"));
  // Only the fence's template was removed; the pine still being placed shows that one missing
  // template does not stop the others.
  EXPECT_NE(Placed("Tree/pine_a"), nullptr);
}

TEST_F(LoadingJobsTest, AMissingSceneConfigurationEndsEachStepThatNeedsIt) {
  std::filesystem::remove(world.dir / (ToLowerAscii(URLConstants::GetSceneConfigPath("Home")) + ".android"));
  eng::LogCapture log;
  CHomeSceneLoading* job = StartHome();
  ASSERT_TRUE(world.TickUntil([&] { return job->finished(); }));
  // The configuration is needed more than once, and each of these places logs its own line and
  // ends. The job must still reach FloorScene, or the player would stay in LOADING.
  EXPECT_TRUE(log.Contains("LoadDynamicConfig error:Home"));
  EXPECT_TRUE(log.Contains("LoadDynamic error:Home"));
  EXPECT_TRUE(log.Contains("CreateDynamic error:Home"));
  EXPECT_EQ(CGameManager::Instance()->gameState(), eGameSceneState::FloorScene);
}

TEST_F(LoadingJobsTest, AStepWhosePackagesAreInMemoryJumpsByItsWholeWeight) {
  CHomeSceneLoading* first = StartHome();
  ASSERT_TRUE(world.TickUntil([&] { return first->finished(); }));
  CHomeSceneLoading* again = StartHome();  // the configuration is in memory now
  EXPECT_EQ(again->Status, "LoadConfig");
  // No request is open, so the step has nothing to wait for. One frame later the job is on the
  // second step, with progress up from the start to 0.1, the whole weight of LoadConfig.
  EXPECT_EQ(again->requestCount(), 0u);
  world.sim.RunFrames(1);
  EXPECT_EQ(again->Status, "LoadDynamicConfig");
  EXPECT_NEAR(again->GetProgress(), 0.1f, 1e-4);
  ASSERT_TRUE(world.TickUntil([&] { return again->finished(); }));
}

TEST_F(LoadingJobsTest, AJobOfASceneThatWasLeftNeverRunsAgain) {
  eng::LogCapture log;
  CHomeSceneLoading* job = StartHome();
  world.Tick(4);
  // Four ticks must leave the job part-way; had it already finished, leaving the scene would test
  // nothing.
  ASSERT_FALSE(job->finished());
  SceneFactory::Reset();  // the scene was left part-way
  EXPECT_EQ(LoadingManager::Instance()->current(), nullptr);
  // Gives reads that were under way time to come back. The job pointer is not used after the
  // reset; the log and the game state are read in its place.
  world.Tick(100);
  EXPECT_EQ(log.Count("Scene loaded: Home"), 0);
  EXPECT_NE(CGameManager::Instance()->gameState(), eGameSceneState::FloorScene);
}

TEST_F(LoadingJobsTest, AMissingSceneRecordStartsNothing) {
  eng::LogCapture log;
  CHomeSceneLoading job;
  // The job is made directly, not through the factory, so that the test can pick a scene number
  // the table lacks. An empty Status afterwards means that not even the first step began.
  job.EnterScene(99, true);
  EXPECT_TRUE(log.Contains("the scene table has no scene 99"));
  EXPECT_TRUE(job.Status.empty());
}

}  // namespace
