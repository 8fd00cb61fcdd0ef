/*
 * Fills a stage record from columns 1 to 4, converting the colour text through
 * Utility::HexToColor.
 */
#include "game/data/CSVStage.h"

#include "game/util/Utility.h"

namespace mossgrove::CSV {

void CSVStage::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  AppleRequired = IntCell(1, "AppleRequired");
  StageColor = Utility::HexToColor(Cell(2));
  AppleFile = Cell(3);
  StageIcon = Cell(4);
}

}  // namespace mossgrove::CSV
