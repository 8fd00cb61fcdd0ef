/*
 * Returns copies of the interstitial and reward-video unit ids, writing one log line for each
 * call.
 */
#include "game/services/CAdSettings.h"

#include "engine/core/Log.h"

namespace mossgrove {

std::string CAdSettings::GetInterstitialID() const {
  eng::LogInfo("GetInterstitialID " + interstitialId);
  return interstitialId;
}

std::string CAdSettings::GetRewardBasedIDMossgrove() const {
  eng::LogInfo("GetRewardBasedID " + rewardBasedId);
  return rewardBasedId;
}

}  // namespace mossgrove
