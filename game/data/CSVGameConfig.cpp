/*
 * Fills a configuration record from its row by cell position, parsing only the version as a
 * number, and hands out the two Android ids with a log line on each call.
 */
#include "game/data/CSVGameConfig.h"

#include "engine/core/Log.h"

namespace mossgrove::CSV {

void CSVGameConfig::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  iVersion = IntCell(1, "iVersion");
  sServerAsset = Cell(2);
  sCognitoPoolId = Cell(3);
  sInterstitial_ID_iOS = Cell(4);
  sInterstitial_ID_Android = Cell(5);
  sVideo_ID_iOS = Cell(6);
  sVideo_ID_Android = Cell(7);
  // Text cells are copied untrimmed, white space included.
  sDes = Cell(8);
}

std::string CSVGameConfig::GetInterstitialID() const {
  eng::LogInfo(eng::Str("GetInterstitialID ", sInterstitial_ID_Android));
  return sInterstitial_ID_Android;
}

std::string CSVGameConfig::GetRewardBasedID() const {
  eng::LogInfo(eng::Str("GetRewardBasedID ", sVideo_ID_Android));
  return sVideo_ID_Android;
}

}  // namespace mossgrove::CSV
