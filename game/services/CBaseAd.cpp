/*
 * Passes advert news on to the CAdManager singleton, so implementations derived from CBaseAd can
 * report it without calling the facade themselves.
 */
#include "game/services/CBaseAd.h"

#include "game/services/CAdManager.h"

namespace mossgrove {

void CBaseAd::HandleInterstitialLoadedCallback() {
  CAdManager::Instance()->HandleInterstitialLoaded();
}
void CBaseAd::HandleRewardBasedVideoLoadedCallback() {
  CAdManager::Instance()->HandleRewardBasedVideoLoaded();
}
void CBaseAd::HandleRewardBasedVideoFailCallback() {
  CAdManager::Instance()->HandleRewardBasedVideoFail();
}

}  // namespace mossgrove
