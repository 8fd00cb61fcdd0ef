/*
 * Copies columns 1 to 8 of a scene row into typed fields once the base Init has taken over the
 * cells.
 */
#include "game/data/CSVScene.h"

namespace mossgrove::CSV {

void CSVScene::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  iMapInfo = UIntCell(1, "iMapInfo");
  sMapName = Cell(2);
  eType = static_cast<eSceneType>(IntCell(3, "eType"));
  iLevel = IntCell(4, "iLevel");
  iNextMapID = UIntCell(5, "iNextMapID");
  sPath = Cell(6);
  iMusicTypeID = UIntCell(7, "iMusicTypeID");
  sIconPath = Cell(8);
}

}  // namespace mossgrove::CSV
