#include "game/data/CSVData.h"

namespace mossgrove {

void CSVData<void>::Init(std::vector<std::string> cells) {
  data = std::move(cells);
  id = data.empty() ? 0 : CSVHelper::GetUInt32(data[0]);
}

}  // namespace mossgrove
