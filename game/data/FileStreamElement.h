#pragma once
// One row of a FileStreamHolder: the row's cells, already split.
#include <string>
#include <vector>

namespace mossgrove {

struct FileStreamElement {
  std::vector<std::string> content;
};

}  // namespace mossgrove
