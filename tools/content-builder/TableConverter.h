#pragma once
// TableConverter checks a table source (tab-separated UTF-8 text, LF line ends, a header row, a whole
// number id in the first cell of every row, ids unique, no row shorter than the header) and wraps it in a
// text package. The game's parser is lenient on purpose; the builder is strict so that a typo in a table
// stops the build instead of becoming a record with id 0.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

class TableConverter {
 public:
  /// The package bytes; throws BuildError naming `source` ("tables/course.tsv: line 4: ...").
  static std::vector<uint8_t> Build(const std::string& source, const std::vector<uint8_t>& text,
                                    const std::string& payloadName);
};

}  // namespace content
