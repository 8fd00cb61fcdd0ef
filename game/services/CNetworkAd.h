#pragma once
// CNetworkAd is the game's advert implementation: it drives the advertising service (engine/services) with
// the advert settings. It takes the service's single reward video and listens to its seven events for its
// whole life, makes a new interstitial on each request (listening to its five events), and has the means
// for a bottom banner that the game never asks for. Every service event is logged with the line of the
// service-events table and passed on through CBaseAd's handlers. Made by CAdManager::Init unless adverts
// are locked; installs the full-screen video overlay into the service when it has none.
#include <memory>
#include <string>

#include "engine/services/AdService.h"
#include "game/services/CAdSettings.h"
#include "game/services/CBaseAd.h"

namespace mossgrove {

class CNetworkAd : public CBaseAd {
 public:
  /// Initialises `service` with the settings' application id and subscribes to its reward video.
  explicit CNetworkAd(CAdSettings settings,
                      eng::services::AdService& service = eng::services::AdService::Current());
  ~CNetworkAd() override;

  /// Unsubscribes from the reward video, the interstitial and the banner (safe to call twice).
  void Dispose() override;

  void RequestBanner() override;
  bool IsLoadedPanel() override { return true; }
  void ShowPanel() override;
  void HidePanel() override;

  void RequestInterstitial() override;
  bool IsLoadedInterstitial() override;
  void ShowInterstitial(Callback callback) override;

  void RequestRewardBasedVideo() override;
  bool IsLoadedBasedVideo() override;
  void ShowRewardBasedVideo(Callback callbackReward, Callback callbackClose) override;

  /// The standard request: directed at children, with the two test devices.
  eng::services::AdRequest createAdRequest() const;

  eng::services::InterstitialAd* interstitial() const { return m_interstitial.get(); }
  eng::services::BannerView* banner() const { return m_bannerView.get(); }

 private:
  void ForgetInterstitial();
  void ForgetBanner();

  CAdSettings m_settings;
  eng::services::AdService& m_service;
  eng::services::RewardVideoAd* m_rewardBasedVideo = nullptr;
  std::unique_ptr<eng::services::InterstitialAd> m_interstitial;
  std::unique_ptr<eng::services::BannerView> m_bannerView;
  int m_rewardTokens[7] = {};
  int m_interstitialTokens[5] = {};
  int m_bannerTokens[5] = {};
};

}  // namespace mossgrove
