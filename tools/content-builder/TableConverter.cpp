/*
 * Validates a table's bytes and, once they pass, packs those same bytes unchanged as a text
 * package. Build tests the text as a whole first, then splits it into rows and the rows into
 * cells, and the first fault found throws and stops there. Rows and cells are views into the
 * caller's bytes, so nothing is copied while checking.
 */
#include "tools/content-builder/TableConverter.h"

#include <charconv>
#include <set>
#include <string_view>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetLimits.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content-builder/BuildError.h"

namespace content {
namespace {

// Always returns one piece more than there are separators, so empty cells keep their place:
// "1\tOak\t" gives "1", "Oak" and "".
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(sep, start);
    out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

bool Blank(std::string_view row) {
  return row.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

}  // namespace

std::vector<uint8_t> TableConverter::Build(const std::string& source, const std::vector<uint8_t>& bytes,
                                           const std::string& payloadName) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto fail = [&](size_t line, const std::string& what) {
    throw BuildError(source, line ? "line " + std::to_string(line) + ": " + what : what);
  };
  if (bytes.size() > eng::AssetLimits::kMaxTextBytes) fail(0, "is larger than the 4 MiB a table may be");
  if (!eng::AssetDecoder::IsValidUtf8(text)) fail(0, "is not valid UTF-8");
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    fail(1, "starts with a byte order mark; save the table without one");
  const auto rows = Split(text, '\n');
  if (rows.empty() || Blank(rows[0])) fail(1, "has no header row");
  const size_t columns = Split(rows[0], '\t').size();
  std::set<uint32_t> ids;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string_view row = rows[i];
    // Comes before the blank test, because Blank counts CR as white space and would let a row of
    // only CR through.
    if (row.find('\r') != std::string_view::npos) fail(i + 1, "has a CR; tables use LF line ends only");
    if (i == 0 || Blank(row)) continue;
    const auto cells = Split(row, '\t');
    if (cells.size() < columns)
      fail(i + 1, "has " + std::to_string(cells.size()) + " cells but the header names " +
                      std::to_string(columns) + " columns");
    const std::string_view id = cells[0];
    uint32_t value = 0;
    // Parsing must use up the whole cell: "12a" stops early, "-1" does not parse and 4294967296 is
    // out of range.
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (id.empty() || ec != std::errc() || end != id.data() + id.size())
      fail(i + 1, "the id \"" + std::string(id) + "\" is not a whole number from 0 to 4294967295");
    // Compares numbers, not spelling, so "7" and "007" clash.
    if (!ids.insert(value).second)
      fail(i + 1, "the id " + std::to_string(value) + " is used by an earlier row");
  }
  auto package = eng::PackageWriter::Build(eng::PackageKind::Text, payloadName, bytes);
  if (package.empty()) throw BuildError(source, "could not be packed");
  return package;
}

}  // namespace content
