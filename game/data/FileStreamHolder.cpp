/*
 * Copies already split rows into elements, one for one, after dropping whatever was held before.
 */
#include "game/data/FileStreamHolder.h"

namespace mossgrove {

void FileStreamHolder::Init(const std::vector<std::vector<std::string>>& rows) {
  elements.clear();
  elements.reserve(rows.size());
  for (const auto& row : rows) elements.push_back(FileStreamElement{row});
}

}  // namespace mossgrove
