// Adverts: the advertising service's loads after a real-time delay, failures in the test-fail mode, the
// reward at the end of the countdown and the early close that gives nothing; the facade and the game's
// implementation on top of it: loaded and failed notifications, the retry a screen makes, the callbacks
// of a watched or closed video, interstitials, and the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/rx/Disposable.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "game/services/CAdManager.h"
#include "game/services/CAdVideoOverlay.h"
#include "game/services/CNetworkAd.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using eng::services::AdService;
using eng::services::AdUnit;

namespace {

// --- the service on its own ---

class AdServiceTest : public ::testing::Test {
 protected:
  // Every test but the last uses this initialised service, because a load on a service without
  // this call fails.
  void SetUp() override { service.Initialize("app"); }
  // Records the reward video's events in order.
  void Record(eng::services::RewardVideoAd& v) {
    // The handlers stay on the video and append to the shared events list, so Record is called
    // once per test and before Load. A second call would write every event twice.
    v.OnAdLoaded.Add([this] { events.push_back("loaded"); });
    v.OnAdFailedToLoad.Add([this](const std::string& why) { events.push_back("failed: " + why); });
    v.OnAdOpening.Add([this] { events.push_back("opening"); });
    v.OnAdStarted.Add([this] { events.push_back("started"); });
    v.OnAdRewarded.Add([this](const eng::services::AdReward& r) {
      // The cast to int keeps decimals out of the text, so an amount of one reads "rewarded Reward
      // 1".
      events.push_back("rewarded " + r.type + " " + std::to_string(int(r.amount)));
    });
    v.OnAdClosed.Add([this] { events.push_back("closed"); });
  }
  using Events = std::vector<std::string>;

  // Running frames here also advances the service, which is why some tests never call Tick
  // themselves.
  mtest::Sim sim;
  AdService service;
  Events events;
};

// The delay is boxed in from both sides: nothing may arrive by frame 27, and the video must be
// there by frame 31.
TEST_F(AdServiceTest, AVideoLoadsAfterTheDelayInRealTimeWhateverTheGameClockDoes) {
  Record(service.RewardVideo());
  eng::Time::SetTimeScale(0.0f);  // a stopped game clock must not hold the advert back
  service.RewardVideo().Load({}, "unit");
  EXPECT_EQ(service.RewardVideo().state(), AdUnit::State::Loading);
  sim.RunFrames(27);  // 0.9 s of real time
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(service.RewardVideo().IsLoaded());
  // 31 frames at 30 a second make about 1.03 s, just past the end of the delay.
  sim.RunFrames(4);
  EXPECT_EQ(events, Events{"loaded"});
  EXPECT_TRUE(service.RewardVideo().IsLoaded());
}

TEST_F(AdServiceTest, TheTestFailModeFailsEveryLoadUntilItIsSwitchedOff) {
  // This instance is only asked for its settings. The loads below run on the fixture's service,
  // with the same mode set through SetFailEveryLoad.
  auto failing = AdService::Create("test-fail");
  ASSERT_TRUE(failing);
  EXPECT_TRUE(failing->settings().failEveryLoad);
  EXPECT_EQ(AdService::Create("no-such-mode"), nullptr);
  service.SetFailEveryLoad(true);
  Record(service.RewardVideo());
  for (int attempt = 0; attempt < 3; ++attempt) {
    service.RewardVideo().Load({}, "unit");
    // Tick takes a point in time, not a step. Passing one second beyond the present ends the
    // pending load without running a frame, so each attempt is over before the next begins.
    service.Tick(eng::Time::realtimeSinceStartup() + 1.0);
  }
  // Three loads give exactly three failures, so a failed load is not repeated by the service
  // itself.
  EXPECT_EQ(events, (Events{"failed: No fill", "failed: No fill", "failed: No fill"}));
  EXPECT_FALSE(service.RewardVideo().IsLoaded());
  service.SetFailEveryLoad(false);
  service.RewardVideo().Load({}, "unit");
  service.Tick(eng::Time::realtimeSinceStartup() + 1.0);
  EXPECT_EQ(events.back(), "loaded");
}

TEST_F(AdServiceTest, AWatchedVideoRewardsWhenItsCountdownEndsAndClosesOnTheCloseButton) {
  auto& video = service.RewardVideo();
  Record(video);
  video.Load({}, "unit");
  service.Tick(1.0);
  ASSERT_TRUE(video.Show());
  // The service hands out the same video object on each call, so its address identifies the advert
  // on screen.
  EXPECT_EQ(service.showing(), &video);
  EXPECT_EQ(service.secondsLeft(), 5);
  EXPECT_EQ(events, (Events{"loaded", "opening", "started"}));
  // The refused Show raises no events either: the count is still three in the check 4.5 s later.
  EXPECT_FALSE(service.RewardVideo().Show()) << "one advert on screen at a time";

  sim.RunFrames(30 * 4 + 15);  // 4.5 s
  EXPECT_EQ(events.size(), 3u);
  // Half a second of the five is left and is reported as 1, so the count rounds up and does not
  // reach 0 before the reward is due.
  EXPECT_EQ(service.secondsLeft(), 1);
  // 20 more frames bring the total to about 5.17 s, just past the countdown.
  sim.RunFrames(20);
  EXPECT_EQ(events.back(), "rewarded Reward 1");
  sim.RunFrames(60);  // the reward comes once; the advert waits for the close button
  EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded Reward 1"), 1);
  // More than 7 s have passed since Show and the advert is still up, so only a close ends it.
  EXPECT_EQ(service.showing(), &video);
  service.CloseShowing();
  EXPECT_EQ(events.back(), "closed");
  EXPECT_FALSE(video.IsLoaded()) << "a shown video is used up";
  EXPECT_FALSE(video.Show());
}

TEST_F(AdServiceTest, ClosingBeforeTheEndGivesNoReward) {
  auto& video = service.RewardVideo();
  Record(video);
  video.Load({}, "unit");
  service.Tick(1.0);
  ASSERT_TRUE(video.Show());
  sim.RunFrames(60);  // 2 s
  service.CloseShowing();
  // This takes the clock to 7 s, past the point where the countdown would have ended, so a reward
  // that survived the close would show up in the list.
  sim.RunFrames(150);
  EXPECT_EQ(events, (Events{"loaded", "opening", "started", "closed"}));
}

TEST_F(AdServiceTest, LoadsBeforeTheServiceIsInitialisedFail) {
  AdService fresh;
  std::string why;
  fresh.RewardVideo().OnAdFailedToLoad.Add([&](const std::string& w) { why = w; });
  fresh.RewardVideo().Load({}, "unit");
  // The check comes after this tick, so the failure may be raised inside Load or on a later tick.
  fresh.Tick(5.0);
  EXPECT_EQ(why, "The advertising service is not initialised");
}

// --- the facade and the game's implementation ---

class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removing the installed service gives each test a new one from Current(), so loadsStarted
    // counts from zero.
    AdService::Install(nullptr);
    ads = CAdManager::Instance();
    // The manager is a singleton that outlives each test, so lock and settings are set again here.
    // The lock must be off before Init, which otherwise makes no implementation.
    ads->bLockWithoutDriver = false;
    ads->SetSettings(CAdSettings{});
    // The handlers point into this fixture while the manager lives on, so the subscriptions are
    // collected in the group and ended in TearDown.
    ads->OnRewardBasedVideoLoaded.Subscribe([this](eng::Unit) { ++loaded; }, group);
    ads->OnRewardBasedVideoFail.Subscribe([this](eng::Unit) { ++failed; }, group);
    ads->OnInterstitialLoaded.Subscribe([this](eng::Unit) { ++interstitialsLoaded; }, group);
  }
  void TearDown() override {
    // Subscriptions end first, while the counters they write to still exist, then the manager lets
    // go, and the service it worked on goes last.
    group.Dispose();
    ads->Dispose();
    ads->bLockWithoutDriver = true;
    AdService::Install(nullptr);
  }
  // Null when Init has made no implementation, as under the lock.
  CNetworkAd* network() const { return dynamic_cast<CNetworkAd*>(ads->m_AdInstance.get()); }
  eng::ui::Button* CloseButton() const {
    // The button is looked up by path on each call and not kept, because its object exists only
    // while an advert is on screen. Null therefore also means that no overlay is up.
    eng::GameObject* g = eng::World::Find("AdOverlay/(Button)Close");
    return g ? g->GetComponent<eng::ui::Button>() : nullptr;
  }
  // What an offer screen does with a video: remember the reward, and give it only on a close after it.
  void Watch() {
    // The two callbacks are separate: an early close runs the second without the first, so a close
    // alone does not mean that a reward was earned.
    ads->ShowRewardBasedVideo([this] { calls.push_back("reward"); }, [this] { calls.push_back("close"); });
  }

  mtest::Sim sim;
  CAdManager* ads = nullptr;
  eng::DisposableGroup group;
  int loaded = 0, failed = 0, interstitialsLoaded = 0;
  std::vector<std::string> calls;
};

TEST_F(AdManagerTest, InitLoadsAVideoWithTheStandardRequestAndReportsItLoaded) {
  // The capture has to exist before Init, which writes the unit identifiers to the log as it runs.
  eng::LogCapture log;
  ads->Init();
  ASSERT_NE(network(), nullptr);
  EXPECT_TRUE(log.Contains("GetRewardBasedID mossgrove-reward-video-unit-placeholder"));
  EXPECT_TRUE(log.Contains("RequestRewardBasedVideo mossgrove-reward-video-unit-placeholder"));
  const auto& request = AdService::Current().RewardVideo().lastRequest();
  EXPECT_TRUE(request.childDirected);
  EXPECT_EQ(request.testDevices, CAdSettings{}.testDevices);
  EXPECT_EQ(AdService::Current().applicationId(), CAdSettings{}.applicationId);
  // The query itself writes the "IsLoad" line, so it has to come before the log check.
  EXPECT_FALSE(ads->IsLoadedBasedVideo());
  EXPECT_TRUE(log.Contains("IsLoad False"));

  sim.RunSeconds(1.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoLoaded event received."));
  EXPECT_TRUE(ads->IsLoadedBasedVideo());
  EXPECT_TRUE(log.Contains("IsLoad True"));

  // Asking again while one is loaded only reports it again: no second load.
  ads->RequestRewardBasedVideo();
  ads->RequestRewardBasedVideo();
  // One notification came from the real load and two from the repeated requests. No frame runs in
  // between, so the repeats are raised inside the calls.
  EXPECT_EQ(loaded, 3);
  EXPECT_EQ(AdService::Current().RewardVideo().loadsStarted(), 1);
}

TEST_F(AdManagerTest, FailedLoadsAreReportedAndEveryRetryIsAnotherLoad) {
  // Set before Init, because Init already starts the first load.
  AdService::Current().SetFailEveryLoad(true);
  eng::LogCapture log;
  ads->Init();
  sim.RunSeconds(1.1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  // The offer screen's check: not loaded, so ask again (after its own 1 s timer).
  EXPECT_FALSE(ads->IsLoadedBasedVideo());
  ads->RequestRewardBasedVideo();
  sim.RunSeconds(1.1);
  EXPECT_EQ(failed, 2);
  // One load is from Init and one from the request above, so the manager does not retry on its own
  // in these 2.2 s.
  EXPECT_EQ(AdService::Current().RewardVideo().loadsStarted(), 2);
  EXPECT_EQ(loaded, 0);
  // Showing what is not loaded says so and runs nothing.
  Watch();
  EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet."));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(CloseButton(), nullptr);
}

TEST_F(AdManagerTest, AWatchedVideoRunsTheRewardThenTheCloseFromTheOverlaysButton) {
  eng::LogCapture log;
  ads->Init();
  sim.RunSeconds(1.1);
  Watch();
  auto* overlay = dynamic_cast<CAdVideoOverlay*>(AdService::Current().overlay());
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->isOpen());
  EXPECT_EQ(overlay->countdownText(), "Reward in 5");
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoOpened event received"));
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoStarted event received"));
  sim.RunSeconds(2.5);
  // 2.5 s of the five remain and are shown as 3, rounded up like the service's own count.
  EXPECT_EQ(overlay->countdownText(), "Reward in 3");
  sim.RunSeconds(2.6);
  // 5.1 s have passed: the reward has run, but the close callback waits for the button.
  EXPECT_EQ(calls, std::vector<std::string>{"reward"});
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoRewarded event received for 1 Reward"));
  EXPECT_EQ(overlay->countdownText(), "Reward earned");

  ASSERT_NE(CloseButton(), nullptr);
  // The press goes through the overlay to the service and back to the manager's callback within
  // this call, as no frame runs before the checks.
  EXPECT_TRUE(CloseButton()->Press());
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoClosed event received"));
  EXPECT_FALSE(overlay->isOpen());
  // The overlay counts as closed at once, but its objects need one more frame before a lookup
  // misses them.
  sim.RunFrames(1);
  EXPECT_EQ(CloseButton(), nullptr) << "the overlay's objects are gone";
  EXPECT_FALSE(ads->IsLoadedBasedVideo()) << "the next offer needs a new load";
}

TEST_F(AdManagerTest, AVideoClosedEarlyRunsOnlyTheClose) {
  ads->Init();
  sim.RunSeconds(1.1);
  Watch();
  sim.RunSeconds(3.0);
  ASSERT_NE(CloseButton(), nullptr);
  CloseButton()->Press();
  // Eight seconds in all, well past the five of the countdown, so a late reward would be caught.
  sim.RunSeconds(5.0);
  EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST_F(AdManagerTest, AnInterstitialClosedRunsTheCallbackOnceAndLoadsTheNext) {
  eng::LogCapture log;
  ads->Init();
  // Init asks for the reward video only. An interstitial does not exist until RequestInterstitial
  // is called.
  EXPECT_FALSE(ads->IsLoadedInterstitial());
  EXPECT_TRUE(log.Contains("interstitial == null"));
  ads->RequestInterstitial();
  EXPECT_TRUE(log.Contains("GetInterstitialID mossgrove-interstitial-unit-placeholder"));
  EXPECT_TRUE(log.Contains("RequestInterstitial mossgrove-interstitial-unit-placeholder"));
  sim.RunSeconds(1.1);
  EXPECT_EQ(interstitialsLoaded, 1);
  ASSERT_TRUE(ads->IsLoadedInterstitial());
  int done = 0;
  ads->ShowInterstitial([&] { ++done; });
  ASSERT_NE(CloseButton(), nullptr);
  CloseButton()->Press();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(log.Contains("HandleInterstitialClosed event received"));
  EXPECT_TRUE(log.Contains("[HandleInterstitialClosed] Portrait"));
  // The next one is already loading (the shown one is used up and would be idle).
  ASSERT_NE(network()->interstitial(), nullptr);
  // The test makes no second request: the load was started by the handling of the close.
  EXPECT_EQ(network()->interstitial()->state(), AdUnit::State::Loading);
  sim.RunSeconds(1.1);
  EXPECT_EQ(interstitialsLoaded, 2);
  // The callback belongs to the one close, so loading the next interstitial does not run it again.
  EXPECT_EQ(done, 1);
}

TEST_F(AdManagerTest, LockedAdvertsAnswerLoadedShowNothingAndRaiseNothing) {
  ads->bLockWithoutDriver = true;
  ads->Init();
  EXPECT_EQ(ads->m_AdInstance, nullptr);
  // With no implementation at all the answers are still true, so under the lock "loaded" does not
  // promise that Show will do anything or call back.
  EXPECT_TRUE(ads->IsLoadedBasedVideo());
  EXPECT_TRUE(ads->IsLoadedInterstitial());
  EXPECT_TRUE(ads->IsLoadedPanel());
  ads->RequestRewardBasedVideo();
  Watch();
  ads->ShowInterstitial([this] { calls.push_back("interstitial"); });
  // Seven seconds would cover a one-second load and a full five-second countdown, so any advert
  // started by mistake would have run its callback.
  sim.RunSeconds(7.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(CloseButton(), nullptr);
  EXPECT_EQ(AdService::Current().RewardVideo().loadsStarted(), 0);

  // Locked after the implementation was made: the service's news is not passed on.
  ads->bLockWithoutDriver = false;
  // The first Init left no implementation behind, so this one makes it and starts a load. The lock
  // goes back on before that load ends.
  ads->Init();
  ads->bLockWithoutDriver = true;
  sim.RunSeconds(1.1);
  // The service did finish its load, which shows that the manager held the news back.
  EXPECT_TRUE(AdService::Current().RewardVideo().IsLoaded());
  EXPECT_EQ(loaded, 0);
}

}  // namespace
