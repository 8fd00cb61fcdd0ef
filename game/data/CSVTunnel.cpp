/*
 * Turns one tunnel row into a typed record from columns 1 to 5, after handing the cells to the
 * base.
 */
#include "game/data/CSVTunnel.h"

namespace mossgrove::CSV {

void CSVTunnel::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  sPrefab = Cell(1);
  PieceType = static_cast<ePieceType>(UIntCell(2, "PieceType"));
  vStartRotation = VectorCell(3, "vStartRotation");
  Params = Cell(4);
  Amount = IntCell(5, "Amount");
}

}  // namespace mossgrove::CSV
