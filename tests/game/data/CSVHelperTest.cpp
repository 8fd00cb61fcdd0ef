// The cell rules of the table format: lenient numbers, lists, vectors and their logged error texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVHelper.h"

namespace mossgrove {
namespace {

// One cell with the results expected from the signed and the unsigned reader, since the same text
// can be valid for one and 0 for the other.
struct IntCase {
  const char* cell;
  int32_t asInt32;
  uint32_t asUInt32;
};

// White space around the number, one leading sign and leading zeros are accepted; anything else,
// or a value out of range, gives 0. So 2147483648 is 0 as int32 but kept as uint32, and -3 is 0 as
// uint32, not a wrapped value.
TEST(CSVHelperNumbers, IntegersFollowTheLenientRule) {
  const IntCase cases[] = {
      {"12", 12, 12},
      {"12\r", 12, 12},
      {" \t7 \n\v\f", 7, 7},
      {"+5", 5, 5},
      {"-3", -3, 0},
      {"-0", 0, 0},
      {"", 0, 0},
      {"abc", 0, 0},
      {"1.5", 0, 0},
      {"1e3", 0, 0},
      {"- 5", 0, 0},
      {"--5", 0, 0},
      {"+-5", 0, 0},
      {"0x10", 0, 0},
      {"5 6", 0, 0},
      {"2147483647", 2147483647, 2147483647u},
      {"2147483648", 0, 2147483648u},
      {"-2147483648", INT32_MIN, 0},
      {"-2147483649", 0, 0},
      {"4294967296", 0, 0},
      {"99999999999999999999999", 0, 0},
      {"007", 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CSVHelper::GetInt32(c.cell), c.asInt32) << '"' << c.cell << '"';
    EXPECT_EQ(CSVHelper::GetUInt32(c.cell), c.asUInt32) << '"' << c.cell << '"';
  }
  // Out of range means 0 for the narrow types too, neither clamped nor wrapped: 40000 cut down to
  // 16 bits would be -25536.
  EXPECT_EQ(CSVHelper::GetInt16("-32768"), INT16_MIN);
  EXPECT_EQ(CSVHelper::GetInt16("40000"), 0);
  EXPECT_EQ(CSVHelper::GetUInt16("65535"), 65535);
  EXPECT_EQ(CSVHelper::GetUInt16("65536"), 0);
  EXPECT_EQ(CSVHelper::GetByte("255"), 255);
  EXPECT_EQ(CSVHelper::GetByte("256"), 0);
}

// A comma is no decimal point, so "1,5" is 0 and not 1 or 1.5. Infinity, NaN, hexadecimal forms
// and values too large for a float, such as 1e60, also become 0. Exact comparison works because
// the nonzero expected values have exact binary forms.
TEST(CSVHelperNumbers, FloatsUseADotAndRejectWhatIsNotANumber) {
  const std::pair<const char*, float> cases[] = {
      {"1.5", 1.5f}, {" -2.25\r", -2.25f}, {"+3", 3.0f},  {".5", 0.5f},    {"5.", 5.0f},   {"1e3", 1000.0f},
      {"1,5", 0.0f}, {"", 0.0f},           {"inf", 0.0f}, {"nan", 0.0f},   {"-inf", 0.0f}, {"1e60", 0.0f},
      {"x1", 0.0f},  {"1.5.2", 0.0f},      {"--1", 0.0f}, {"0x1p3", 0.0f},
  };
  for (const auto& [cell, expected] : cases)
    EXPECT_EQ(CSVHelper::GetSingle(cell), expected) << '"' << cell << '"';
  EXPECT_EQ(CSVHelper::GetDouble("0.1\r"), 0.1);
  EXPECT_EQ(CSVHelper::GetDouble("nan"), 0.0);
}

// The test is on the text, not on a number, so "0\r" is true. That matters for a boolean in the
// last column of a CR LF table, where the cell keeps its CR.
TEST(CSVHelperNumbers, BooleanIsFalseOnlyForTheExactCellZero) {
  EXPECT_FALSE(CSVHelper::GetBoolean("0"));
  EXPECT_TRUE(CSVHelper::GetBoolean(""));
  EXPECT_TRUE(CSVHelper::GetBoolean("1"));
  EXPECT_TRUE(CSVHelper::GetBoolean("0\r"));
  EXPECT_TRUE(CSVHelper::GetBoolean("false"));
}

// Missing components are 0, pieces after the third are ignored and a piece that is no number reads
// as 0, all without giving up the rest of the vector.
TEST(CSVHelperVectors, ThreeComponentVectors) {
  EXPECT_EQ(CSVHelper::TransToVector3("1~2"), eng::Vec3(1, 2, 0));
  EXPECT_EQ(CSVHelper::TransToVector3("0"), eng::Vec3(0, 0, 0));
  EXPECT_EQ(CSVHelper::TransToVector3("0~1~0"), eng::Vec3(0, 1, 0));
  EXPECT_EQ(CSVHelper::TransToVector3("20~0~-20"), eng::Vec3(20, 0, -20));
  EXPECT_EQ(CSVHelper::TransToVector3("1~2~3~4"), eng::Vec3(1, 2, 3));
  // One piece has no y: it reads as 0 instead of running past the pieces.
  EXPECT_EQ(CSVHelper::TransToVector3("5"), eng::Vec3(5, 0, 0));
  EXPECT_EQ(CSVHelper::TransToVector3(""), eng::Vec3(0, 0, 0));
  EXPECT_EQ(CSVHelper::TransToVector3("0.5,1,-2", ","), eng::Vec3(0.5f, 1, -2));
  EXPECT_EQ(CSVHelper::TransToVector3("1~x~3"), eng::Vec3(1, 0, 3));
}

// Unlike the three-component reader, these want an exact count of pieces: a wrong one gives the
// zero vector plus a message. A lone "0" is an accepted short form of the zero vector and logs
// nothing.
TEST(CSVHelperVectors, TwoAndFourComponentVectorsLogTheirErrorTexts) {
  eng::LogCapture log;
  EXPECT_EQ(CSVHelper::TransToVector2("1~2"), eng::Vec2(1, 2));
  EXPECT_EQ(CSVHelper::TransToVector2("0"), eng::Vec2(0, 0));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(CSVHelper::TransToVector2("1~2~3"), eng::Vec2(0, 0));
  EXPECT_TRUE(log.Contains(" Key: TransToVector2 error,strs.Length != 2:1~2~3"));
  EXPECT_EQ(CSVHelper::TransToVector4("1~2~3~4"), eng::Vec4(1, 2, 3, 4));
  EXPECT_EQ(CSVHelper::TransToVector4("1~2"), eng::Vec4(0, 0, 0, 0));
  EXPECT_TRUE(log.Contains(" Key: TransToVector4 error,strs.Length != 4:1~2"));
}

TEST(CSVHelperVectors, RectanglesAndColours) {
  EXPECT_EQ(CSVHelper::TransToRect("1~2~3~4"), (Rect{1, 2, 4, 3}));  // cells are x, y, height, width
  // "0" and a wrong number of pieces both give the default rectangle.
  EXPECT_EQ(CSVHelper::TransToRect("0"), Rect{});
  EXPECT_EQ(CSVHelper::TransToRect("1~2~3"), Rect{});

  eng::LogCapture log;
  // "0" stands for opaque white and is not an error.
  EXPECT_EQ(CSVHelper::TransStrToColor("0"), (eng::Color{1, 1, 1, 1}));
  // Components are divided by 255, so 51 becomes 0.2. Alpha comes out as 0 here, while the
  // fallback colour has alpha 1.
  EXPECT_EQ(CSVHelper::TransStrToColor("255~0~51"), (eng::Color{1, 0, 0.2f, 0}));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(CSVHelper::TransStrToColor("1~2"), (eng::Color{1, 1, 1, 1}));
  EXPECT_TRUE(log.Contains(" Key: TransStrToColor error,strs.Length != 3:   2"));
}

// Each piece gives one element, so positions in the list match positions in the cell: "3~x~~4\r"
// has 0 for both the bad and the empty piece. An empty cell is one empty piece, hence [0] and not
// an empty list.
TEST(CSVHelperLists, NumberListsKeepEveryPiece) {
  EXPECT_EQ(CSVHelper::TransStrToUintList("5~6~7"), (std::vector<uint32_t>{5, 6, 7}));
  EXPECT_EQ(CSVHelper::TransStrToUintList(""), (std::vector<uint32_t>{0}));
  EXPECT_EQ(CSVHelper::TransStrToUintList("3~x~~4\r"), (std::vector<uint32_t>{3, 0, 0, 4}));
  EXPECT_EQ(CSVHelper::TransStrToIntList("-1~2"), (std::vector<int32_t>{-1, 2}));
  EXPECT_EQ(CSVHelper::TransStrToIntList(""), (std::vector<int32_t>{0}));
  // 300 does not fit a byte and becomes 0; wrapping would have given 44.
  EXPECT_EQ(CSVHelper::TransStrToByteList("1~300"), (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(CSVHelper::TransStrToFloatList("0.5~x"), (std::vector<float>{0.5f, 0.0f}));
  EXPECT_EQ(CSVHelper::TransStrToDoubleList("2.5"), (std::vector<double>{2.5}));
  // Each character of the separator argument splits on its own, so ",~" cuts at commas and at
  // tildes.
  EXPECT_EQ(CSVHelper::TransStrToUintList("1,2~3", ",~"), (std::vector<uint32_t>{1, 2, 3}));
}

// A cell that is empty or only white space gives no strings, unlike the number lists, which give
// one 0. Inside a list with text, empty pieces and spaces are kept.
TEST(CSVHelperLists, StringListsDropQuotesButNotSpaces) {
  EXPECT_EQ(CSVHelper::TransStrToStringList("\"Start\"~Block"), (std::vector<std::string>{"Start", "Block"}));
  EXPECT_TRUE(CSVHelper::TransStrToStringList("").empty());
  EXPECT_TRUE(CSVHelper::TransStrToStringList(" \t\r").empty());
  EXPECT_EQ(CSVHelper::TransStrToStringList(" a ~b"), (std::vector<std::string>{" a ", "b"}));
  // Commas do not split by default, so a vector such as 0,90,0 survives as one string and can be
  // parsed later.
  EXPECT_EQ(CSVHelper::TransStrToStringList("0,90,0~x"), (std::vector<std::string>{"0,90,0", "x"}));
  EXPECT_EQ(CSVHelper::TransStrToStringList("a~~b"), (std::vector<std::string>{"a", "", "b"}));
}

// The ends may come in either order and both are included, so "3~1" gives 1, 2, 3. With a single
// piece the list is empty and one message is logged.
TEST(CSVHelperLists, RangesNeedTwoPiecesAndAreBounded) {
  eng::LogCapture log;
  EXPECT_EQ(CSVHelper::TransRangeStrToUintList("3~1"), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(CSVHelper::TransRangeStrToUintList("4~4"), (std::vector<uint32_t>{4}));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(CSVHelper::TransRangeStrToUintList("5").empty());
  EXPECT_EQ(log.Count(" Key: TransRangeStrToUintList error,list.count = 0"), 1);
  // A range as wide as the whole unsigned span is refused, not allocated.
  EXPECT_TRUE(CSVHelper::TransRangeStrToUintList("0~4294967295").empty());
  EXPECT_TRUE(log.Contains("TransRangeStrToUintList error,range too wide:0~4294967295"));
}

// Rows split at LF and cells at tab, nothing else. Two trailing tabs give two empty cells, which
// count toward a row's length, and empty text still gives one empty cell.
TEST(CSVHelperSplit, RowsAndCellsKeepEmptyPiecesAndCarriageReturns) {
  EXPECT_EQ(CSVHelper::StringToLines("a\r\nb\n\nc"), (std::vector<std::string>{"a\r", "b", "", "c"}));
  EXPECT_EQ(CSVHelper::StringToCells("1\t\"x,y\"\t\t"), (std::vector<std::string>{"1", "\"x,y\"", "", ""}));
  EXPECT_EQ(CSVHelper::StringToCells(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace mossgrove
