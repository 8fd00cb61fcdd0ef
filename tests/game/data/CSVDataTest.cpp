// The table reader: header and blank rows, malformed rows, repeated ids, CR LF text, table order, reloads
// and the split-rows form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVData.h"
#include "game/data/FileStreamHolder.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {

// A small record: id, a text and a number.
class TestRow : public CSVData<TestRow> {
 public:
  // Messages fall back on this name when InitDataMap gets no table name, as the short-row test
  // shows with "table TestRow row 2".
  static constexpr std::string_view kRecordName = "TestRow";
  // A text row with fewer than three cells is reported and dropped, so Init can count on Cell(1)
  // and Cell(2) for the rows loaded here.
  static constexpr size_t kCells = 3;
  std::string name;
  int32_t value = 0;
  // The base Init has to run first: it takes over the cells that Cell() then reads. After the move
  // the parameter must not be read again.
  void Init(std::vector<std::string> cells) override {
    CSVData<>::Init(std::move(cells));
    name = Cell(1);
    value = CSVHelper::GetInt32(Cell(2));
  }
};

// A second type, to show that maps of different types are independent; its messages name its file.
class OtherRow : public CSVData<OtherRow> {
 public:
  // With no kCells of its own, this type accepts the one-cell rows "7" and "8" below.
  static constexpr std::string_view fileName = "other";
};

// Keeps the map's iteration order, so comparing the result with a list checks order as well as
// content. It dereferences dataMap(), which is null until a table has been loaded.
std::vector<uint32_t> Ids() {
  std::vector<uint32_t> ids;
  for (const auto& row : *TestRow::dataMap()) ids.push_back(row->id);
  return ids;
}

// Maps are kept per record type, not per fixture, so a table loaded by one test would still be
// there in the next. Tests that expect a null dataMap() rely on this reset.
class CSVDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { ResetGameState(); }
};

TEST_F(CSVDataTest, NoMapBeforeTheFirstLoadAndAnEmptyMapForAHeaderOnlyTable) {
  EXPECT_EQ(TestRow::dataMap(), nullptr);
  EXPECT_EQ(TestRow::Get(1), nullptr);
  TestRow::InitDataMap("id\tname\tvalue");
  ASSERT_NE(TestRow::dataMap(), nullptr);
  EXPECT_TRUE(TestRow::dataMap()->empty());
  // Text without even a header still installs an empty map, not a null one.
  TestRow::InitDataMap("");
  ASSERT_NE(TestRow::dataMap(), nullptr);
  EXPECT_TRUE(TestRow::dataMap()->empty());
}

TEST_F(CSVDataTest, RowsBecomeRecordsInTableOrderAndBlankRowsAreSkipped) {
  // Between rows 30 and 10 stand an empty row and one of only space, tab and CR; both are dropped.
  // The ids are out of numeric order on purpose: a sorted map would give 10, 20, 30.
  TestRow::InitDataMap("id\tname\tvalue\n30\tc\t3\n\n \t \r\n10\ta\t1\n20\t\"b,q\"\t2\n");
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{30, 10, 20}));
  const TestRow* b = TestRow::dataMap()->Find(20);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name, "\"b,q\"");  // no quoting: quotes and commas are ordinary characters
  EXPECT_EQ(b->data, (std::vector<std::string>{"20", "\"b,q\"", "2"}));
  EXPECT_EQ(TestRow::Get(30)->value, 3);
}

TEST_F(CSVDataTest, TheHeaderIsNeverReadEvenWhenItLooksLikeARow) {
  // The first row is dropped by position, whatever it holds, so id 1 never appears.
  TestRow::InitDataMap("1\tlooks\t1\n2\treal\t2");
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{2}));
}

TEST_F(CSVDataTest, AFirstCellThatIsNotANumberGivesIdZero) {
  TestRow::InitDataMap("h\nabc\tx\t5");
  ASSERT_NE(TestRow::Get(0), nullptr);
  EXPECT_EQ(TestRow::Get(0)->value, 5);
}

TEST_F(CSVDataTest, CarriageReturnsStayInTheLastCellWhereNumbersTolerateThem) {
  // Rows are cut at LF only, so the last cell of row 1 is "12\r"; the number reader allows
  // trailing white space and still gives 12.
  TestRow::InitDataMap("id\tname\tvalue\r\n1\ta\t12\r\n2\tb\tx\r\n");
  EXPECT_EQ(TestRow::Get(1)->value, 12);
  EXPECT_EQ(TestRow::Get(1)->data.back(), "12\r");
  EXPECT_EQ(TestRow::Get(2)->value, 0);
}

TEST_F(CSVDataTest, AShortRowIsReportedAndSkipped) {
  eng::LogCapture log;
  // Row numbers in messages count the header as row 1, so the row with id 2 is row 3.
  TestRow::InitDataMap("id\tname\tvalue\n1\ta\t1\n2\tb\n3\tc\t3", {}, "tests/short");
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{1, 3}));
  EXPECT_TRUE(log.Contains("table tests/short row 3: 2 cells, 3 expected"));
  // Without a name the record's own name is used.
  TestRow::InitDataMap("h\n9");
  EXPECT_TRUE(log.Contains("table TestRow row 2: 1 cells, 3 expected"));
  EXPECT_TRUE(TestRow::dataMap()->empty());
}

TEST_F(CSVDataTest, ARepeatedIdKeepsTheFirstRow) {
  eng::LogCapture log;
  TestRow::InitDataMap("h\n5\tfirst\t1\n6\tother\t2\n5\tsecond\t3", {}, "dup");
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(TestRow::Get(5)->name, "first");
  EXPECT_TRUE(log.Contains("table dup row 4: id 5 repeats row 2; the first row is kept"));
}

TEST_F(CSVDataTest, LoadingAgainKeepsOnlyTheSecondTextWhileHeldRecordsStayValid) {
  TestRow::InitDataMap("h\n1\told\t1\n2\told\t2");
  // These two handles keep the first load alive. The second load puts a new map in place instead
  // of emptying the old one, so heldMap still has two rows.
  auto held = TestRow::Get(1);
  auto heldMap = TestRow::dataMap();
  TestRow::InitDataMap("h\n3\tnew\t3");
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(TestRow::Get(1), nullptr);
  EXPECT_EQ(held->name, "old");
  EXPECT_EQ(heldMap->size(), 2u);
}

TEST_F(CSVDataTest, MapsOfDifferentTypesAreIndependent) {
  TestRow::InitDataMap("h\n1\ta\t1");
  EXPECT_EQ(OtherRow::dataMap(), nullptr);
  OtherRow::InitDataMap("h\n7\n8");
  EXPECT_EQ(OtherRow::dataMap()->size(), 2u);
  EXPECT_EQ(TestRow::dataMap()->size(), 1u);
}

TEST_F(CSVDataTest, TheCompletionRunsBeforeInitDataMapReturns) {
  bool loaded = false;
  // The map is already stored when the callback runs, so Get(1) works inside it.
  TestRow::InitDataMap("h\n1\ta\t1", [&] {
    loaded = true;
    EXPECT_NE(TestRow::Get(1), nullptr);
  });
  EXPECT_TRUE(loaded);
}

TEST_F(CSVDataTest, GetDataMapLeavesTheStoredMapAlone) {
  TestRow::InitDataMap("h\n1\ta\t1");
  std::shared_ptr<const DataMap<TestRow>> parsed;
  // The parsed map goes only to the callback, so the stored table with id 1 is not replaced.
  CSVData<>::GetDataMap<TestRow>("h\n2\tb\t2", [&](auto map) { parsed = map; });
  ASSERT_NE(parsed, nullptr);
  EXPECT_TRUE(parsed->Contains(2));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{1}));
}

TEST_F(CSVDataTest, SplitRowsSkipElementZeroAndDoNoBlankSkipping) {
  FileStreamHolder holder;
  // The third row has a space and two empty cells: three cells pass the count, and " " reads as id
  // 0. As text, a row of only white space would have been skipped.
  holder.Init({{"id", "name", "value"}, {"4", "d", "4"}, {" ", "", ""}, {"5", "e"}});
  eng::LogCapture log;
  TestRow::InitDataMap(holder, {}, "holder");
  // The blank-looking row is a record (id 0); the short one is reported.
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{4, 0}));
  EXPECT_TRUE(log.Contains("table holder row 4: 2 cells, 3 expected"));
}

}  // namespace
}  // namespace mossgrove
