#include "game/data/CSVNodesOfStage.h"

#include "game/data/Constants.h"

namespace mossgrove::CSV {

void CSVNodesOfStage::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  eType = static_cast<eNodeType>(CSVHelper::GetInt32(Cell(1)));
  vPosition = CSVHelper::TransToVector3(Cell(2)) * Constants::SCALE;
  // "0" means no links; like every number cell it may carry a CR when it ends a CR LF row.
  const std::string_view links = Cell(3);
  if (CSVHelper::TrimSpace(links) == "0")
    ConnectedNodes.clear();
  else
    ConnectedNodes = CSVHelper::TransStrToUintList(links);
}

}  // namespace mossgrove::CSV
