/*
 * Connects the advertising service's three advert kinds to the callbacks and handlers of CBaseAd.
 * Each kind goes through request, load and show; handlers registered with the service log its
 * events, and those that matter to the game are passed on. The handlers are kept as tokens in
 * fixed slots, so the order of the Add calls must match that of the Remove calls. The reward video
 * belongs to the service and is reused, while interstitials and banners are owned here and
 * replaced.
 */
#include "game/services/CNetworkAd.h"

#include <cmath>
#include <sstream>

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "game/services/CAdVideoOverlay.h"

namespace mossgrove {
namespace {

using eng::LogInfo;

// A reward amount as the service's number reads: 1 rather than 1.000000.
std::string Amount(double amount) {
  std::ostringstream s;
  // Whole amounts print without a fraction: 1.0 gives "1" and 2.5 gives "2.5". The bound keeps the
  // cast within the range of long long; larger values and infinity take the stream's own format.
  if (std::floor(amount) == amount && std::fabs(amount) < 1e15)
    s << static_cast<long long>(amount);
  else
    s << amount;
  return s.str();
}

// A square screen counts as portrait.
const char* Orientation() {
  return eng::Screen::height() >= eng::Screen::width() ? "Portrait" : "LandscapeLeft";
}

}  // namespace

// The service is held by reference and must outlive this object, whose destructor still
// unsubscribes from it.
CNetworkAd::CNetworkAd(CAdSettings settings, eng::services::AdService& service)
    : m_settings(std::move(settings)), m_service(service) {
  m_service.Initialize(m_settings.applicationId);
  // An overlay that is already installed is kept.
  if (!m_service.overlay()) m_service.SetOverlay(std::make_unique<CAdVideoOverlay>());
  m_rewardBasedVideo = &m_service.RewardVideo();
  auto& v = *m_rewardBasedVideo;
  m_rewardTokens[0] = v.OnAdLoaded.Add([this] {
    LogInfo("HandleRewardBasedVideoLoaded event received.");
    HandleRewardBasedVideoLoadedCallback();
  });
  m_rewardTokens[1] = v.OnAdFailedToLoad.Add([this](const std::string& message) {
    LogInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    // A failed reward video is reported to the facade, whereas a failed interstitial is only
    // logged.
    HandleRewardBasedVideoFailCallback();
  });
  m_rewardTokens[2] = v.OnAdOpening.Add([] { LogInfo("HandleRewardBasedVideoOpened event received"); });
  m_rewardTokens[3] = v.OnAdStarted.Add([] { LogInfo("HandleRewardBasedVideoStarted event received"); });
  m_rewardTokens[4] = v.OnAdRewarded.Add([this](const eng::services::AdReward& reward) {
    LogInfo("HandleRewardBasedVideoRewarded event received for " + Amount(reward.amount) + " " + reward.type);
    // Runs the reward callback of the last show; the close callback runs separately on OnAdClosed,
    // so a video closed without a reward triggers only that one.
    HandleRewardBasedFinished();
  });
  m_rewardTokens[5] = v.OnAdClosed.Add([this] {
    LogInfo("HandleRewardBasedVideoClosed event received");
    HandleRewardBasedVideoClose();
  });
  m_rewardTokens[6] =
      v.OnAdLeavingApplication.Add([] { LogInfo("HandleRewardBasedVideoLeftApplication event received"); });
}

CNetworkAd::~CNetworkAd() {
  Dispose();
}

// The reward video lives on in the service, and several of its handlers capture this object, so
// they must be removed before it goes. The null pointer left behind makes a second call skip this
// part and makes later reward requests return early.
void CNetworkAd::Dispose() {
  if (m_rewardBasedVideo) {
    auto& v = *m_rewardBasedVideo;
    v.OnAdLoaded.Remove(m_rewardTokens[0]);
    v.OnAdFailedToLoad.Remove(m_rewardTokens[1]);
    v.OnAdOpening.Remove(m_rewardTokens[2]);
    v.OnAdStarted.Remove(m_rewardTokens[3]);
    v.OnAdRewarded.Remove(m_rewardTokens[4]);
    v.OnAdClosed.Remove(m_rewardTokens[5]);
    v.OnAdLeavingApplication.Remove(m_rewardTokens[6]);
    m_rewardBasedVideo = nullptr;
  }
  ForgetInterstitial();
  ForgetBanner();
}

// Used by all three advert kinds, so a change here affects every load.
eng::services::AdRequest CNetworkAd::createAdRequest() const {
  eng::services::AdRequest request;
  request.childDirected = true;
  request.testDevices = m_settings.testDevices;
  return request;
}

// --- reward video ---

void CNetworkAd::RequestRewardBasedVideo() {
  if (!m_rewardBasedVideo) return;
  // A video that is already loaded is announced again instead of being loaded twice, so the facade
  // hears the same news either way.
  if (m_rewardBasedVideo->IsLoaded()) {
    HandleRewardBasedVideoLoadedCallback();
    return;
  }
  const std::string id = m_settings.GetRewardBasedIDMossgrove();
  m_rewardBasedVideo->Load(createAdRequest(), id);
  LogInfo("RequestRewardBasedVideo " + id);
}

bool CNetworkAd::IsLoadedBasedVideo() {
  if (!m_rewardBasedVideo) {
    LogInfo("rewardBasedVideo == null");
    return false;
  }
  const bool loaded = m_rewardBasedVideo->IsLoaded();
  LogInfo(std::string("IsLoad ") + (loaded ? "True" : "False"));
  return loaded;
}

void CNetworkAd::ShowRewardBasedVideo(Callback callbackReward, Callback callbackClose) {
  // When nothing is ready, neither callback is stored or run; the caller learns of it only by
  // asking IsLoadedBasedVideo first.
  if (!m_rewardBasedVideo || !m_rewardBasedVideo->IsLoaded()) {
    LogInfo("Reward based video ad is not ready yet.");
    return;
  }
  // Stored before Show, so they are in place for any event it raises.
  m_CallbackReward = std::move(callbackReward);
  m_CallbackRewardClose = std::move(callbackClose);
  m_rewardBasedVideo->Show();
}

// --- interstitial ---

void CNetworkAd::ForgetInterstitial() {
  if (!m_interstitial) return;
  auto& i = *m_interstitial;
  // The handlers go first, as the tokens mean nothing once the interstitial is destroyed.
  i.OnAdLoaded.Remove(m_interstitialTokens[0]);
  i.OnAdFailedToLoad.Remove(m_interstitialTokens[1]);
  i.OnAdOpening.Remove(m_interstitialTokens[2]);
  i.OnAdClosed.Remove(m_interstitialTokens[3]);
  i.OnAdLeavingApplication.Remove(m_interstitialTokens[4]);
  m_interstitial.reset();
}

void CNetworkAd::RequestInterstitial() {
  if (m_interstitial && m_interstitial->IsLoaded()) {
    HandleInterstitialLoadedCallback();
    return;
  }
  // An interstitial on screen is left to close; its successor waits for the close to ask again.
  if (m_interstitial && m_interstitial->state() == eng::services::AdUnit::State::Showing) return;
  const std::string id = m_settings.GetInterstitialID();
  // Whatever is left here is neither loaded nor showing, so it is dropped and a new unit takes its
  // place.
  ForgetInterstitial();
  m_interstitial = m_service.CreateInterstitial(id);
  auto& i = *m_interstitial;
  m_interstitialTokens[0] = i.OnAdLoaded.Add([this] {
    LogInfo("HandleInterstitialLoaded event received.");
    HandleInterstitialLoadedCallback();
  });
  m_interstitialTokens[1] = i.OnAdFailedToLoad.Add([](const std::string& message) {
    LogInfo("HandleInterstitialFailedToLoad event received with message: " + message);
  });
  m_interstitialTokens[2] = i.OnAdOpening.Add([] { LogInfo("HandleInterstitialOpened event received"); });
  m_interstitialTokens[3] = i.OnAdClosed.Add([this] {
    LogInfo("HandleInterstitialClosed event received");
    LogInfo(std::string("[HandleInterstitialClosed] ") + Orientation());
    // Runs m_CallbackReward, which ShowInterstitial has set; the field is shared with the reward
    // video, so the latest show decides what it holds.
    HandleInterstitialFinished();
  });
  m_interstitialTokens[4] =
      i.OnAdLeavingApplication.Add([] { LogInfo("HandleInterstitialLeftApplication event received"); });
  i.Load(createAdRequest(), id);
  LogInfo("RequestInterstitial " + id);
}

bool CNetworkAd::IsLoadedInterstitial() {
  if (!m_interstitial) {
    LogInfo("interstitial == null");
    return false;
  }
  const bool loaded = m_interstitial->IsLoaded();
  LogInfo(std::string("IsLoad ") + (loaded ? "True" : "False"));
  return loaded;
}

void CNetworkAd::ShowInterstitial(Callback callback) {
  if (!m_interstitial || !m_interstitial->IsLoaded()) {
    LogInfo("Interstitial is not ready yet.");
    return;
  }
  m_CallbackReward = std::move(callback);
  m_interstitial->Show();
}

// --- banner ---

void CNetworkAd::ForgetBanner() {
  if (!m_bannerView) return;
  auto& b = *m_bannerView;
  b.OnAdLoaded.Remove(m_bannerTokens[0]);
  b.OnAdFailedToLoad.Remove(m_bannerTokens[1]);
  b.OnAdOpening.Remove(m_bannerTokens[2]);
  b.OnAdClosed.Remove(m_bannerTokens[3]);
  b.OnAdLeavingApplication.Remove(m_bannerTokens[4]);
  m_bannerView.reset();
}

// Replaces any earlier banner, so at most one exists.
void CNetworkAd::RequestBanner() {
  ForgetBanner();
  m_bannerView = m_service.CreateBanner(m_settings.bannerId, eng::services::BannerView::Position::Bottom);
  auto& b = *m_bannerView;
  m_bannerTokens[0] = b.OnAdLoaded.Add([] { LogInfo("HandleAdLoaded event received."); });
  m_bannerTokens[1] = b.OnAdFailedToLoad.Add([](const std::string& message) {
    LogInfo("HandleFailedToReceiveAd event received with message: " + message);
  });
  m_bannerTokens[2] = b.OnAdOpening.Add([] { LogInfo("HandleAdOpened event received"); });
  m_bannerTokens[3] = b.OnAdClosed.Add([] { LogInfo("HandleAdClosed event received"); });
  m_bannerTokens[4] = b.OnAdLeavingApplication.Add([] { LogInfo("HandleAdLeftApplication event received"); });
  b.Load(createAdRequest(), b.unitId());
}

void CNetworkAd::ShowPanel() {
  if (m_bannerView) m_bannerView->Show();
}

// Destroys the banner rather than hiding it: ShowPanel then does nothing until RequestBanner has
// made a new one.
void CNetworkAd::HidePanel() {
  ForgetBanner();
}

}  // namespace mossgrove
