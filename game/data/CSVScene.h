#pragma once
// One loadable scene of the scene table: its kind and its content path. The other columns are kept as read
// but no rule uses them. Owned by the scene table's map.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/eSceneType.h"
#include "game/data/CSVData.h"

namespace mossgrove::CSV {

class CSVScene : public CSVData<CSVScene> {
 public:
  static constexpr std::string_view fileName = "scene";
  static constexpr std::string_view kRecordName = "CSVScene";
  static constexpr size_t kCells = 9;
  /// The game has two loadable scenes.
  static constexpr size_t kMaxRows = 100;

  uint32_t iMapInfo = 0;
  std::string sMapName;
  eSceneType eType = eSceneType::HOME;
  int32_t iLevel = 0;
  uint32_t iNextMapID = 0;
  /// Scene content path, turned into an asset path by the content loader.
  std::string sPath;
  uint32_t iMusicTypeID = 0;
  std::string sIconPath;

  void Init(std::vector<std::string> cells) override;
};

}  // namespace mossgrove::CSV
