#pragma once
// InterstitialAd is a full-screen advert between screens, made per unit id by AdService::CreateInterstitial
// and owned by its caller. Shown, it stays until the player presses close (OnAdClosed); it grants nothing.
#include "engine/services/AdUnit.h"

namespace eng::services {

class InterstitialAd : public AdUnit {
 public:
  explicit InterstitialAd(AdService& service) : AdUnit(service, Format::Interstitial) {}

  /// Shows the loaded advert (OnAdOpening); false when none is loaded or another advert is on screen.
  bool Show();
};

}  // namespace eng::services
