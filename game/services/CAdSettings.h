#pragma once
// CAdSettings are the advert settings: the advertising application id given to the service at start, the
// unit ids of the interstitial and of the reward video, and the test devices added to every request. The
// values here are placeholders until the game has ids of its own; CAdManager holds the settings in use
// (SetSettings before Init). The configuration table's per-platform unit-id columns are not read here.
#include <string>
#include <vector>

namespace mossgrove {

struct CAdSettings {
  std::string applicationId = "mossgrove-ads-application-placeholder";
  std::string interstitialId = "mossgrove-interstitial-unit-placeholder";
  std::string rewardBasedId = "mossgrove-reward-video-unit-placeholder";
  /// The bottom banner's unit id (the game asks for no banner).
  std::string bannerId = "mossgrove-banner-unit-placeholder";
  std::vector<std::string> testDevices = {"TEST-DEVICE-PLACEHOLDER-1", "TEST-DEVICE-PLACEHOLDER-2"};

  /// The interstitial unit id, after logging "GetInterstitialID " and it.
  std::string GetInterstitialID() const;
  /// The reward-video unit id, after logging "GetRewardBasedID " and it.
  std::string GetRewardBasedIDMossgrove() const;
};

}  // namespace mossgrove
