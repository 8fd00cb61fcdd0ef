#pragma once
// FileStreamHolder is a table stored as rows that are already split into cells, the second input form of
// the table reader (CSVData::FormatData). Element 0 is the header; every further element becomes a record,
// with no blank-row skipping. Owned by whoever built it; the game's own loading reads table texts instead.
#include <string>
#include <vector>

#include "game/data/FileStreamElement.h"

namespace mossgrove {

class FileStreamHolder {
 public:
  std::vector<FileStreamElement> elements;

  /// Replaces the rows with these, one element per inner list.
  void Init(const std::vector<std::vector<std::string>>& rows);
};

}  // namespace mossgrove
