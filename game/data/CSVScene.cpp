#include "game/data/CSVScene.h"

namespace mossgrove::CSV {

void CSVScene::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  iMapInfo = CSVHelper::GetUInt32(Cell(1));
  sMapName = Cell(2);
  eType = static_cast<eSceneType>(CSVHelper::GetInt32(Cell(3)));
  iLevel = CSVHelper::GetInt32(Cell(4));
  iNextMapID = CSVHelper::GetUInt32(Cell(5));
  sPath = Cell(6);
  iMusicTypeID = CSVHelper::GetUInt32(Cell(7));
  sIconPath = Cell(8);
}

}  // namespace mossgrove::CSV
