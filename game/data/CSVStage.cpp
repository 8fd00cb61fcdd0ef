#include "game/data/CSVStage.h"

#include "game/util/Utility.h"

namespace mossgrove::CSV {

void CSVStage::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  AppleRequired = CSVHelper::GetInt32(Cell(1));
  StageColor = Utility::HexToColor(Cell(2));
  AppleFile = Cell(3);
  StageIcon = Cell(4);
}

}  // namespace mossgrove::CSV
