#pragma once
// The plain values adverts are asked for and pay out with: a request (how the advert must be chosen, and
// the devices that must be served test adverts) and the reward a reward video grants when watched.
#include <string>
#include <vector>

namespace eng::services {

struct AdRequest {
  /// The app is directed at children: only adverts suitable for them.
  bool childDirected = false;
  /// Devices that get test adverts, by the id the service reports for them.
  std::vector<std::string> testDevices;
};

struct AdReward {
  std::string type = "Reward";
  double amount = 1;
};

}  // namespace eng::services
