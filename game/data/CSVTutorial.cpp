#include "game/data/CSVTutorial.h"

namespace mossgrove::CSV {

void CSVTutorial::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  sName = Cell(1);
  eState = static_cast<eTutorialState>(CSVHelper::GetUInt32(Cell(2)));
  eTask = static_cast<eTutorialTask>(CSVHelper::GetUInt32(Cell(3)));
  OjectTypes.clear();
  for (int32_t type : CSVHelper::TransStrToIntList(Cell(4))) OjectTypes.push_back(static_cast<eTutorialObjectType>(type));
  ObjectNames = CSVHelper::TransStrToStringList(Cell(5));
  MessageEn = Cell(6);
  MessageJp = Cell(7);
  NextID = CSVHelper::GetUInt32(Cell(8));
}

}  // namespace mossgrove::CSV
