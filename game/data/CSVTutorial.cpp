/*
 * Reads one tutorial step from columns 1 to 8, casting numbers to enumerations and splitting two
 * cells into lists.
 */
#include "game/data/CSVTutorial.h"

namespace mossgrove::CSV {

void CSVTutorial::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  sName = Cell(1);
  eState = static_cast<eTutorialState>(UIntCell(2, "eState"));
  eTask = static_cast<eTutorialTask>(UIntCell(3, "eTask"));
  // Emptied first so that a repeated Init replaces the types instead of appending.
  OjectTypes.clear();
  for (int32_t type : IntListCell(4, "OjectTypes"))
    OjectTypes.push_back(static_cast<eTutorialObjectType>(type));
  ObjectNames = CSVHelper::TransStrToStringList(Cell(5));
  MessageEn = Cell(6);
  MessageJp = Cell(7);
  NextID = UIntCell(8, "NextID");
}

}  // namespace mossgrove::CSV
