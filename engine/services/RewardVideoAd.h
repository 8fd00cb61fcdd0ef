#pragma once
// RewardVideoAd is the service's one reward video (AdService::RewardVideo): shown, it plays for the
// service's video length; when its countdown runs out it grants the reward (OnAdRewarded), and it closes
// when the player presses close (OnAdClosed). Closed before the end, it grants nothing.
#include "engine/services/AdUnit.h"

namespace eng::services {

class RewardVideoAd : public AdUnit {
 public:
  explicit RewardVideoAd(AdService& service) : AdUnit(service, Format::RewardVideo) {}

  AdEvent<> OnAdStarted;
  AdEvent<const AdReward&> OnAdRewarded;

  /// Plays the loaded video (OnAdOpening, then OnAdStarted); false, with nothing shown, when none is
  /// loaded or another advert is on screen.
  bool Show();
};

}  // namespace eng::services
