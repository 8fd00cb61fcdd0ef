#pragma once
// One configuration row of the gameconfig table. A copy fetched from the content server replaces the local
// table through the same reader. Owned by the gameconfig table's map.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/CSVData.h"

namespace mossgrove::CSV {

class CSVGameConfig : public CSVData<CSVGameConfig> {
 public:
  static constexpr std::string_view fileName = "gameconfig";
  static constexpr std::string_view kRecordName = "CSVGameConfig";
  static constexpr size_t kCells = 9;
  /// One configuration row is read; a few more leave room for versions.
  static constexpr size_t kMaxRows = 100;

  int32_t iVersion = 0;
  std::string sServerAsset;
  std::string sCognitoPoolId;
  std::string sInterstitial_ID_iOS;
  std::string sInterstitial_ID_Android;
  std::string sVideo_ID_iOS;
  std::string sVideo_ID_Android;
  std::string sDes;

  void Init(std::vector<std::string> cells) override;
  /// The Android interstitial id, logged as "GetInterstitialID <id>".
  std::string GetInterstitialID() const;
  /// The Android reward video id, logged as "GetRewardBasedID <id>".
  std::string GetRewardBasedID() const;
};

}  // namespace mossgrove::CSV
