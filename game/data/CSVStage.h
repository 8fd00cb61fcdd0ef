#pragma once
// One stage of the stage table: the apples that open it, its colour and its two image names. Owned by the
// stage table's map.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/data/CSVData.h"

namespace mossgrove::CSV {

class CSVStage : public CSVData<CSVStage> {
 public:
  static constexpr std::string_view fileName = "stages";
  static constexpr std::string_view kRecordName = "CSVStage";
  static constexpr size_t kCells = 5;
  /// The game has six stages.
  static constexpr size_t kMaxRows = 100;

  /// Apples the player must hold to open this stage.
  int32_t AppleRequired = 0;
  /// Six hexadecimal digits RRGGBB, alpha 255; an empty cell or "0" is white.
  eng::Color StageColor;
  std::string AppleFile;
  std::string StageIcon;

  void Init(std::vector<std::string> cells) override;
};

}  // namespace mossgrove::CSV
