/*
 * Runs the driver component in a simulated world to check its single instance, its loader tick and
 * what it does when the application ends, with one separate test for the game manager's state
 * change. The fixture gives each driver test its own world; MakeDriver adds the component and
 * sim.RunFrames moves time on. Counters are read before and after those frames and compared by
 * their difference.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/Application.h"
#include "game/app/CGameManager.h"
#include "game/app/Driver.h"
#include "game/data/CPlayerData.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"
#include "tests/game/ui/GameTestSupport.h"

using namespace mossgrove;

namespace {

class DriverTest : public ::testing::Test {
 protected:
  Driver* MakeDriver(const char* name = "Driver") {
    eng::GameObject* go = eng::GameObject::Create(name);
    return go->AddComponent<Driver>();
  }
  gtest_game::GameWorld world{"driver"};
  mtest::Sim& sim = world.sim;
};

TEST_F(DriverTest, ASecondDriverIsDestroyedAndTheFirstKeepsItsTick) {
  Driver* first = MakeDriver();
  EXPECT_EQ(Driver::Instance(), first);
  EXPECT_EQ(eng::Application::targetFrameRate(), 30);
  EXPECT_FALSE(eng::Application::runInBackground());
  sim.RunFrames(10);
  long ticksBefore = first->loaderTicks();

  // The main scene loaded again: its new driver must go, the first one stays persistent.
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("Main"));
  Driver* second = MakeDriver();
  // Held as an ObjectRef because the object is expected to be destroyed during the frames below:
  // the reference then tests false, while the plain pointer would dangle.
  eng::ObjectRef<eng::GameObject> secondObject(second->gameObject());
  sim.RunFrames(10);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(Driver::Instance(), first);
  EXPECT_EQ(first->gameObject()->scene(), &eng::World::PersistentScene());
  EXPECT_GT(first->loaderTicks(), ticksBefore);
}

TEST_F(DriverTest, LoaderTicksEveryFiftiethOfARealSecondWhateverTheTimeScale) {
  Driver* d = MakeDriver();
  sim.RunFrames(1);
  // Frames of 5 ms make the 0.02 s wait span four frames: a tick that followed game time at scale 2.5
  // would come every other frame instead.
  eng::Application::SetTargetFrameRate(200);
  eng::Time::SetTimeScale(2.5f);
  long before = d->loaderTicks();
  // 200 frames of 5 ms make 1 s, and 1 / 0.02 gives the 50 ticks expected. A tick every other
  // frame would give about 100, far outside the margin of 1.
  sim.RunFrames(200);  // one real second
  EXPECT_NEAR(static_cast<double>(d->loaderTicks() - before), 50.0, 1.0);
}

TEST_F(DriverTest, ApplicationEndLogsDestroyDriverOnceForTheRealDriver) {
  eng::LogCapture log;
  MakeDriver();
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("Main"));
  MakeDriver("Driver (copy)");
  sim.RunFrames(2);
  eng::World::Shutdown();
  // The capture also covers the two frames in which the copy goes, so a count of 1 means the copy
  // leaves without this line.
  EXPECT_EQ(log.Count("Destroy driver"), 1);
  EXPECT_EQ(Driver::Instance(), nullptr);
}

TEST_F(DriverTest, ADeviceWithoutArStartsWithArOffWhateverTheRecordSaidAndTheEndSavesTheRecord) {
  Data& record = world.Player();
  record.ARMode = true;
  record.Apple = 7;  // changed since the last save
  Utility::SetSupportedAR(false);
  Driver* d = MakeDriver();
  EXPECT_FALSE(record.ARMode);
  ASSERT_NE(d->loadingManager(), nullptr);
  ASSERT_NE(d->uiManager(), nullptr);
  EXPECT_EQ(UIManager::Instance(), d->uiManager());
  eng::World::Shutdown();  // the application's end
  CPlayerData::Dispose();
  CPlayerData::Instance()->Init();  // the next start reads what the end saved
  EXPECT_EQ(CPlayerData::Instance()->data->Apple, 7);
}

TEST(CGameManagerTest, ChangeStateClosesScreensOnlyOnARealChange) {
  CGameManager* gm = CGameManager::Instance();
  EXPECT_EQ(gm, CGameManager::Instance());
  gm->ChangeState(eGameSceneState::LOADING);
  // Counted after the first change, so the state the shared manager arrived in does not matter:
  // LOADING again adds 0, GameScene adds 1.
  int closes = gm->closeAllCount();
  gm->ChangeState(eGameSceneState::LOADING);
  EXPECT_EQ(gm->closeAllCount(), closes);
  gm->ChangeState(eGameSceneState::GameScene);
  EXPECT_EQ(gm->closeAllCount(), closes + 1);
  EXPECT_EQ(gm->gameState(), eGameSceneState::GameScene);
}

}  // namespace
