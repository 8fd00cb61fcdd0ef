#pragma once
// CSVHelper holds the cell rules of the table text format: splitting a table into rows and cells, and
// reading a cell as a number, a list, a vector, a rectangle or a colour. Every rule is lenient: a number
// that does not parse reads as 0, and the list and vector rules log their error texts and go on, so a bad
// cell never stops a table from loading. Stateless; used by every table record's Init.
//
// Number rule: leading and trailing white space (space, TAB, CR, LF, VT, FF) is allowed, an integer may
// carry one leading sign, a float uses '.' as its decimal point (an exponent is allowed), and anything
// else, an out-of-range value, infinity or NaN included, reads as 0.
//
// `separator` is a set of characters, any of which splits (default '~').
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/Rect.h"

namespace mossgrove {

class CSVHelper {
 public:
  static constexpr std::string_view kTilde = "~";

  /// Splits a table text at LF. A CR stays at the end of its row.
  static std::vector<std::string> StringToLines(std::string_view text);
  /// Splits a row at TAB. No quoting: a TAB always ends a cell.
  static std::vector<std::string> StringToCells(std::string_view line);

  /// The number rule's verdict on a cell: its value, or nothing when the cell holds no number of that type.
  static std::optional<float> TrySingle(std::string_view arg);
  static std::optional<uint32_t> TryUInt32(std::string_view arg);
  static std::optional<int32_t> TryInt32(std::string_view arg);

  static float GetSingle(std::string_view arg);
  static double GetDouble(std::string_view arg);
  static uint32_t GetUInt32(std::string_view arg);
  static int32_t GetInt32(std::string_view arg);
  static int16_t GetInt16(std::string_view arg);
  static uint16_t GetUInt16(std::string_view arg);
  static uint8_t GetByte(std::string_view arg);
  static std::string GetString(std::string_view arg) { return std::string(arg); }
  /// False only for the exact cell "0"; anything else, the empty cell included, is true.
  static bool GetBoolean(std::string_view arg) { return arg != "0"; }

  /// "0" is the zero vector; else x, y and (when there is a third piece) z. Missing pieces read as 0.
  static eng::Vec3 TransToVector3(std::string_view arg, std::string_view separator = kTilde);
  /// "0" is the zero vector; exactly two pieces, else an error is logged and (0, 0) given.
  static eng::Vec2 TransToVector2(std::string_view arg, std::string_view separator = kTilde);
  /// "0" is the zero vector; exactly four pieces, else an error is logged and (0, 0, 0, 0) given.
  static eng::Vec4 TransToVector4(std::string_view arg, std::string_view separator = kTilde);
  /// Pieces x, y, height, width; "0" or another piece count gives the empty rectangle.
  static Rect TransToRect(std::string_view arg, std::string_view separator = kTilde);
  /// "0" is opaque white; else r, g, b in 0-255 divided by 255, alpha 0. Another piece count logs an
  /// error and gives opaque white.
  static eng::Color TransStrToColor(std::string_view arg, std::string_view separator = kTilde);

  /// Every piece parsed and kept, so an empty cell gives [0].
  static std::vector<uint32_t> TransStrToUintList(std::string_view arg, std::string_view separator = kTilde);
  static std::vector<int32_t> TransStrToIntList(std::string_view arg, std::string_view separator = kTilde);
  static std::vector<uint8_t> TransStrToByteList(std::string_view arg, std::string_view separator = kTilde);
  static std::vector<float> TransStrToFloatList(std::string_view arg, std::string_view separator = kTilde);
  static std::vector<double> TransStrToDoubleList(std::string_view arg, std::string_view separator = kTilde);
  /// An empty or white-space cell gives an empty list; else each piece with its double quotes removed
  /// (pieces are not trimmed).
  static std::vector<std::string> TransStrToStringList(std::string_view arg,
                                                       std::string_view separator = kTilde);
  /// Every integer from min(a, b) to max(a, b) of the first two pieces. Fewer pieces, or a range wider
  /// than kMaxRangeCount, give an empty list and an error line.
  static std::vector<uint32_t> TransRangeStrToUintList(std::string_view arg,
                                                       std::string_view separator = kTilde);
  static constexpr uint32_t kMaxRangeCount = 65536;

  /// The pieces of a cell split at any of the separator characters, empty pieces kept.
  static std::vector<std::string_view> Split(std::string_view arg, std::string_view separator);
  /// The cell without the white space the number rule allows around a number.
  static std::string_view TrimSpace(std::string_view arg);
  /// True when the cell is empty or holds only white space.
  static bool IsBlank(std::string_view arg) { return TrimSpace(arg).empty(); }
};

}  // namespace mossgrove
