#include "game/data/CSVTunnel.h"

namespace mossgrove::CSV {

void CSVTunnel::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  sPrefab = Cell(1);
  PieceType = static_cast<ePieceType>(CSVHelper::GetUInt32(Cell(2)));
  vStartRotation = CSVHelper::TransToVector3(Cell(3));
  Params = Cell(4);
  Amount = CSVHelper::GetInt32(Cell(5));
}

}  // namespace mossgrove::CSV
