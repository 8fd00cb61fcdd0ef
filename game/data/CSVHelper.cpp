/*
 * Turns cell text into numbers, lists, vectors, rectangles and colours. Single numbers go through
 * ParseInt or ParseFloat, which give nothing for text that is no number; the Try methods pass that
 * on, while the Get methods turn it into 0. Cells of several numbers are cut by Split and read
 * piece by piece with the Get methods, so a bad piece becomes 0 and keeps its place. The views
 * from Split and TrimSpace point into the caller's text, which must outlive them.
 */
#include "game/data/CSVHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace mossgrove {
namespace {

// A fixed set, so the result does not depend on the locale as std::isspace does.
bool IsNumberSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Integers of any width through one 64-bit parse, so "+7", "-0" and out-of-range values follow one rule.
template <class Int>
std::optional<Int> ParseInt(std::string_view arg) {
  std::string_view s = CSVHelper::TrimSpace(arg);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // A digit must follow the optional sign, so a blank cell, a lone "+" and "+-5" are no numbers.
  if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // The whole text must be used up: "12x" stops at the x and is refused, as is a value too large
  // for 64 bits.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (negative) {
    if constexpr (!std::numeric_limits<Int>::is_signed) {
      return std::nullopt;  // "-0" and every negative unsigned value alike
    } else {
      // The negative side reaches one further than the positive: for int32_t the limit is
      // 2147483648, so "-2147483648" passes and "-2147483649" does not.
      const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<Int>::max()) + 1;
      if (magnitude > limit) return std::nullopt;
      // The types read here have at most 32 bits, so negating in 64 bits cannot overflow.
      return static_cast<Int>(-static_cast<int64_t>(magnitude));
    }
  }
  // Checked before the cast, which would wrap: "40000" as int16_t gives nothing rather than
  // -25536.
  if (magnitude > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
  return static_cast<Int>(magnitude);
}

template <class Float>
std::optional<Float> ParseFloat(std::string_view arg) {
  std::string_view s = CSVHelper::TrimSpace(arg);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // from_chars would also take "inf", "nan" and a second sign; none of them is a number of a table.
  if (s.empty() || !(s[0] == '.' || (s[0] >= '0' && s[0] <= '9'))) return std::nullopt;
  Float value = 0;
  // from_chars ignores the locale, so '.' is the decimal point on every device. The general format
  // also takes exponents: "1.5e2" is 150.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  // The sign was removed by hand because from_chars does not accept a leading '+'.
  return negative ? -value : value;
}

// Gives one entry per piece, so positions in the list match positions in the cell: "4~~x" becomes
// 4, 0, 0.
template <class T, class Parse>
std::vector<T> ParseList(std::string_view arg, std::string_view separator, Parse parse, const char* name) {
  std::vector<T> out;
  for (std::string_view piece : CSVHelper::Split(arg, separator)) out.push_back(parse(piece));
  if (out.empty()) eng::LogError(eng::Str(" Key: ", name, " error,list.count = 0"));
  return out;
}

}  // namespace

// Moves both ends inward. In an all-space cell the first loop reaches the end, the second has
// nothing to do, and the result is empty.
std::string_view CSVHelper::TrimSpace(std::string_view arg) {
  size_t b = 0, e = arg.size();
  while (b < e && IsNumberSpace(arg[b])) ++b;
  while (e > b && IsNumberSpace(arg[e - 1])) --e;
  return arg.substr(b, e - b);
}

// Gives one piece more than there are separators: "1~~2" gives "1", "" and "2", and an empty text
// gives one empty piece.
std::vector<std::string_view> CSVHelper::Split(std::string_view arg, std::string_view separator) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < arg.size(); ++i) {
    if (separator.find(arg[i]) != std::string_view::npos) {
      out.push_back(arg.substr(start, i - start));
      start = i + 1;
    }
  }
  // The text after the last separator is kept even when empty, so "5~" has two pieces.
  out.push_back(arg.substr(start));
  return out;
}

// A text that ends in LF gives an empty last line.
std::vector<std::string> CSVHelper::StringToLines(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view line : Split(text, "\n")) out.emplace_back(line);
  return out;
}

std::vector<std::string> CSVHelper::StringToCells(std::string_view line) {
  std::vector<std::string> out;
  for (std::string_view cell : Split(line, "\t")) out.emplace_back(cell);
  return out;
}

std::optional<float> CSVHelper::TrySingle(std::string_view arg) {
  return ParseFloat<float>(arg);
}
std::optional<uint32_t> CSVHelper::TryUInt32(std::string_view arg) {
  return ParseInt<uint32_t>(arg);
}
std::optional<int32_t> CSVHelper::TryInt32(std::string_view arg) {
  return ParseInt<int32_t>(arg);
}

// A bad cell and a real 0 look the same in the Get methods; a caller that has to tell them apart
// needs the Try methods.
float CSVHelper::GetSingle(std::string_view arg) {
  return ParseFloat<float>(arg).value_or(0.0f);
}
double CSVHelper::GetDouble(std::string_view arg) {
  return ParseFloat<double>(arg).value_or(0.0);
}
uint32_t CSVHelper::GetUInt32(std::string_view arg) {
  return ParseInt<uint32_t>(arg).value_or(0);
}
int32_t CSVHelper::GetInt32(std::string_view arg) {
  return ParseInt<int32_t>(arg).value_or(0);
}
int16_t CSVHelper::GetInt16(std::string_view arg) {
  return ParseInt<int16_t>(arg).value_or(0);
}
uint16_t CSVHelper::GetUInt16(std::string_view arg) {
  return ParseInt<uint16_t>(arg).value_or(0);
}
// Out of range is 0, not a wrapped value: "300" gives 0 rather than 44.
uint8_t CSVHelper::GetByte(std::string_view arg) {
  return ParseInt<uint8_t>(arg).value_or(0);
}

eng::Vec3 CSVHelper::TransToVector3(std::string_view arg, std::string_view separator) {
  if (arg == "0") return eng::Vec3(0.0f);
  auto pieces = Split(arg, separator);
  // A cell with a single piece has no y; it reads as 0 rather than running past the pieces.
  auto piece = [&](size_t i) { return i < pieces.size() ? GetSingle(pieces[i]) : 0.0f; };
  // Pieces after the third are ignored; "1~2" gives (1, 2, 0).
  return eng::Vec3(piece(0), piece(1), pieces.size() >= 3 ? piece(2) : 0.0f);
}

eng::Vec2 CSVHelper::TransToVector2(std::string_view arg, std::string_view separator) {
  // Without this test the one-piece cell "0" would be logged as an error below.
  if (arg == "0") return eng::Vec2(0.0f);
  auto pieces = Split(arg, separator);
  if (pieces.size() != 2) {
    eng::LogError(eng::Str(" Key: TransToVector2 error,strs.Length != 2:", arg));
    return eng::Vec2(0.0f);
  }
  return eng::Vec2(GetSingle(pieces[0]), GetSingle(pieces[1]));
}

eng::Vec4 CSVHelper::TransToVector4(std::string_view arg, std::string_view separator) {
  if (arg == "0") return eng::Vec4(0.0f);
  auto pieces = Split(arg, separator);
  if (pieces.size() != 4) {
    eng::LogError(eng::Str(" Key: TransToVector4 error,strs.Length != 4:", arg));
    return eng::Vec4(0.0f);
  }
  return eng::Vec4(GetSingle(pieces[0]), GetSingle(pieces[1]), GetSingle(pieces[2]), GetSingle(pieces[3]));
}

Rect CSVHelper::TransToRect(std::string_view arg, std::string_view separator) {
  if (arg == "0") return Rect{};
  auto pieces = Split(arg, separator);
  // Unlike the vector rules, a wrong piece count is not logged here.
  if (pieces.size() != 4) return Rect{};
  Rect r;
  r.x = GetSingle(pieces[0]);
  r.y = GetSingle(pieces[1]);
  // Height comes before width: "1~2~30~40" is 30 high and 40 wide.
  r.height = GetSingle(pieces[2]);
  r.width = GetSingle(pieces[3]);
  return r;
}

eng::Color CSVHelper::TransStrToColor(std::string_view arg, std::string_view separator) {
  if (arg == "0") return eng::Color{1, 1, 1, 1};
  auto pieces = Split(arg, separator);
  if (pieces.size() != 3) {
    eng::LogError(eng::Str(" Key: TransStrToColor error,strs.Length != 3:   ", pieces.size()));
    return eng::Color{1, 1, 1, 1};
  }
  // "255~51~0" gives 1, 0.2 and 0. Values are not clamped, so a piece above 255 gives a component
  // above 1.
  return eng::Color{GetSingle(pieces[0]) / 255.0f, GetSingle(pieces[1]) / 255.0f,
                    GetSingle(pieces[2]) / 255.0f, 0.0f};
}

std::vector<uint32_t> CSVHelper::TransStrToUintList(std::string_view arg, std::string_view separator) {
  return ParseList<uint32_t>(arg, separator, GetUInt32, "TransStrToUintList");
}

std::vector<int32_t> CSVHelper::TransStrToIntList(std::string_view arg, std::string_view separator) {
  return ParseList<int32_t>(arg, separator, GetInt32, "TransStrToIntList");
}

std::vector<uint8_t> CSVHelper::TransStrToByteList(std::string_view arg, std::string_view separator) {
  return ParseList<uint8_t>(arg, separator, GetByte, "TransStrToByteList");
}

std::vector<float> CSVHelper::TransStrToFloatList(std::string_view arg, std::string_view separator) {
  return ParseList<float>(arg, separator, GetSingle, "TransStrToFloatList");
}

std::vector<double> CSVHelper::TransStrToDoubleList(std::string_view arg, std::string_view separator) {
  return ParseList<double>(arg, separator, GetDouble, "TransStrToDoubleList");
}

std::vector<std::string> CSVHelper::TransStrToStringList(std::string_view arg, std::string_view separator) {
  std::vector<std::string> out;
  // Tested first because Split would turn a blank cell into a list of one string.
  if (IsBlank(arg)) return out;
  for (std::string_view piece : Split(arg, separator)) {
    std::string item(piece);
    // Removes every double quote, inner ones too, not just a surrounding pair.
    item.erase(std::remove(item.begin(), item.end(), '"'), item.end());
    out.push_back(std::move(item));
  }
  return out;
}

std::vector<uint32_t> CSVHelper::TransRangeStrToUintList(std::string_view arg, std::string_view separator) {
  std::vector<uint32_t> out;
  auto pieces = Split(arg, separator);
  if (pieces.size() >= 2) {
    const uint32_t a = GetUInt32(pieces[0]), b = GetUInt32(pieces[1]);
    // Ordering the bounds lets "7~5" give 5, 6, 7 and keeps hi - lo from wrapping. A difference of
    // 65535 is the largest accepted and gives 65536 entries.
    const uint32_t lo = std::min(a, b), hi = std::max(a, b);
    // A cell like 0~4294967295 would otherwise ask for sixteen gigabytes.
    if (hi - lo < kMaxRangeCount) {
      // The counter has 64 bits because a 32-bit one would wrap to 0 after 4294967295 and the loop
      // would never end.
      for (uint64_t v = lo; v <= hi; ++v) out.push_back(static_cast<uint32_t>(v));
    } else {
      eng::LogError(eng::Str(" Key: TransRangeStrToUintList error,range too wide:", arg));
      // Returns here so that a range too wide is logged once, without the empty-list line as well.
      return out;
    }
  }
  // Reached with an empty list only when the cell had fewer than two pieces, since an accepted
  // range holds at least one number.
  if (out.empty()) eng::LogError(" Key: TransRangeStrToUintList error,list.count = 0");
  return out;
}

}  // namespace mossgrove
