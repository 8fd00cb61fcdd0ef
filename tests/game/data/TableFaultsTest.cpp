// Faults in table texts: each is logged with the table, the row and the column, and the row reads the way
// the lenient rules say (a bad number reads as 0, missing vector parts read as 0, the row is kept). The
// shipped tables hold none of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVGameConfig.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVScene.h"
#include "game/data/CSVStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CSVTutorial.h"
#include "tests/support/TestSupport.h"

namespace mossgrove {
namespace {
using namespace CSV;

// Feeds small table texts to the CSV classes and checks both the exact log line and the value the
// row ends up with. InitDataMap parses a text into a map shared by the whole class, Get and
// dataMap read from it, and the fixture resets these maps after a test. Cell faults are logged
// while parsing, so the capture has to exist before InitDataMap; faults between a course and its
// board come later, from CheckBoard. The last test loads the shipped tables the same way and turns
// each logged line into a failure.
constexpr const char* kCourseHeader =
    "id\tstart\tdir\tend\twin\tnext\ttime\tstyle\tstage\ttutorial\ttunnels\tnodes\tbg\thome\tlongest\tpattern"
    "s\n";
constexpr const char* kNodeHeader = "id\teType\tvPosition\tConnectedNodes\n";

// A course row of the course table with one cell replaced.
std::string CourseRow(size_t cell, const std::string& text) {
  // The defaults form a row without faults for course 11, so the replaced cell is the only thing
  // that can cause a log line.
  std::vector<std::string> cells = {"11", "1", "1~0~0",     "4",       "1",  "12",   "90", "0",
                                    "1",  "0", "Tunnel_11", "Node_11", "bg", "home", "4",  "3"};
  // Positions count from 0 and must be below 16: 6 is Time and 8 is StageID.
  cells[cell] = text;
  std::string row;
  // The tab goes before each cell except the first, so the row does not end in an extra empty
  // cell.
  for (size_t i = 0; i < cells.size(); ++i) row += (i ? "\t" : "") + cells[i];
  return row + "\n";
}

class TableFaultsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CSVCourse::ResetDataMap();
    CSVNodesOfStage::ResetDataMap();
    CSVTunnel::ResetDataMap();
    CSVTutorial::ResetDataMap();
    CSVStage::ResetDataMap();
    CSVScene::ResetDataMap();
    CSVGameConfig::ResetDataMap();
  }
};

TEST_F(TableFaultsTest, ABadCellIsLoggedWithTableRowAndColumnAndReadsTheLenientWay) {
  struct Case {
    const char* name;
    std::string text;
    std::string line;
    // A plain function pointer takes only lambdas that capture nothing, so the checks read their
    // values through the static Get.
    void (*check)();
  };
  // Row numbers in the log count the header as row 1 and count blank lines too. The first data row
  // is therefore row 2, and the case with an empty line after the header reports row 3. Vector
  // parts and list items are counted from 1.
  const Case cases[] = {
      {"text in a float cell", std::string(kCourseHeader) + CourseRow(6, "ninety"),
       "table course row 2: Time \"ninety\" is not a number; it reads as 0",
       [] { EXPECT_EQ(CSVCourse::Get(11)->Time, 0.0f); }},
      {"a negative unsigned cell", std::string(kCourseHeader) + CourseRow(8, "-1"),
       "table course row 2: StageID \"-1\" is not an unsigned number; it reads as 0",
       [] { EXPECT_EQ(CSVCourse::Get(11)->StageID, 0u); }},
      {"text in a signed cell, second row", std::string(kCourseHeader) + "\n" + CourseRow(14, "4x"),
       "table course row 3: LongestRoad \"4x\" is not a number; it reads as 0",
       [] { EXPECT_EQ(CSVCourse::Get(11)->LongestRoad, 0); }},
      {"text as the id: the record with id 0", std::string(kCourseHeader) + CourseRow(0, "eleven"),
       "table course row 2: id \"eleven\" is not an unsigned number; it reads as 0",
       [] { EXPECT_NE(CSVCourse::Get(0), nullptr); }},
      {"a vector with two parts", std::string(kCourseHeader) + CourseRow(2, "1~0"),
       "table course row 2: StartMoveDir \"1~0\" has 2 of its 3 parts; the missing ones read as 0",
       [] { EXPECT_EQ(CSVCourse::Get(11)->StartMoveDir, eng::Vec3(1, 0, 0)); }},
      {"an empty vector", std::string(kCourseHeader) + CourseRow(2, ""),
       "table course row 2: StartMoveDir \"\" has 0 of its 3 parts; the missing ones read as 0",
       [] { EXPECT_EQ(CSVCourse::Get(11)->StartMoveDir, eng::Vec3(0, 0, 0)); }},
      {"text in a vector part", std::string(kCourseHeader) + CourseRow(2, "1~up~2"),
       "table course row 2: StartMoveDir \"1~up~2\": part 2 \"up\" is not a number; it reads as 0",
       [] { EXPECT_EQ(CSVCourse::Get(11)->StartMoveDir, eng::Vec3(1, 0, 2)); }},
      {"a node position with one part", std::string(kNodeHeader) + "1\t0\t20\t0\n",
       "table Stages/Node_T row 2: vPosition \"20\" has 1 of its 3 parts; the missing ones read as 0",
       [] { EXPECT_EQ(CSVNodesOfStage::Get(1)->vPosition, eng::Vec3(1, 0, 0)); }},
      {"text in a link list", std::string(kNodeHeader) + "0\t0\t0~0~1\t0\n2\t0\t1~0~0\t0~one\n",
       "table Stages/Node_T row 3: ConnectedNodes \"0~one\": item 2 \"one\" is not an unsigned number; it "
       "reads "
       "as 0",
       [] {
         // The bad item reads as 0 and keeps its place, so the list still has two entries.
         EXPECT_EQ(CSVNodesOfStage::Get(2)->ConnectedNodes, (std::vector<uint32_t>{0, 0}));
       }},
      {"a link to a missing node", std::string(kNodeHeader) + "1\t0\t0~0~0\t0\n2\t0\t1~0~0\t1~9\n",
       "table Stages/Node_T row 3: node 2 links to 9, which is no node of table Stages/Node_T; the link is "
       "skipped",
       [] {
         // The parsed list still holds 9 although the line calls the link skipped, so code that
         // walks the links has to expect ids without a node.
         EXPECT_EQ(CSVNodesOfStage::Get(2)->ConnectedNodes, (std::vector<uint32_t>{1, 9}));
       }},
      {"text in a tunnel amount",
       "id\tprefab\ttype\trot\tparams\tamount\n3\tT_Straight\t0\t0~90~0\t0\tmany\n",
       "table Stages/Tunnel_T row 2: Amount \"many\" is not a number; it reads as 0",
       [] { EXPECT_EQ(CSVTunnel::Get(3)->Amount, 0); }},
      {"text in a tutorial object type list",
       "id\tname\tstate\ttask\ttypes\tnames\ten\tjp\tnext\n1\tstep\t1\t1\t0~UI\ta~b\thi\thi\t0\n",
       "table Tutorial/tutorial_01 row 2: OjectTypes \"0~UI\": item 2 \"UI\" is not a number; it reads as 0",
       [] { EXPECT_EQ(CSVTutorial::Get(1)->OjectTypes.size(), 2u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    // The header at the start of the text chooses the parser, and a text that matches none of the
    // three goes to the tutorial table. A new case for another table needs its own branch here.
    // The node and tunnel parsers are given the table name that their log lines show.
    if (c.text.rfind(kCourseHeader, 0) == 0)
      CSVCourse::InitDataMap(c.text);
    else if (c.text.rfind(kNodeHeader, 0) == 0)
      CSVNodesOfStage::InitDataMap(c.text, {}, "Stages/Node_T");
    else if (c.text.rfind("id\tprefab", 0) == 0)
      CSVTunnel::InitDataMap(c.text, {}, "Stages/Tunnel_T");
    else
      CSVTutorial::InitDataMap(c.text);
    // Exactly one line is allowed, so a fault reported twice or a second complaint about the same
    // row fails as well. It stops the test before an empty list is indexed.
    ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "no line" : log.lines()[0]);
    EXPECT_EQ(log.lines()[0], c.line);
    c.check();
  }
}

TEST_F(TableFaultsTest, RowsPastATablesCapAreNotReadAndOneLineSaysHowMany) {
  const size_t cap = CSVNodesOfStage::kMaxRows;
  std::string text = kNodeHeader;
  // Ids run from 1 in row order, so id i stands on row i + 1. The first row not read is then cap +
  // 2: with a cap of 100 it would be id 101 on row 102.
  for (size_t i = 1; i <= cap + 250; ++i)
    text += std::to_string(i) + "\t0\t0~0~" + std::to_string(i) + "\t0\n";
  eng::LogCapture log;
  CSVNodesOfStage::InitDataMap(text, {}, "Stages/Node_Big");
  EXPECT_EQ(CSVNodesOfStage::dataMap()->size(), cap);
  EXPECT_NE(CSVNodesOfStage::Get(uint32_t(cap)), nullptr);
  // The rows before the cap are kept and the rest are dropped, so the first id past the cap is
  // missing.
  EXPECT_EQ(CSVNodesOfStage::Get(uint32_t(cap + 1)), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "table Stages/Node_Big: more than " + std::to_string(cap) +
                                " rows; the 250 rows from row " + std::to_string(cap + 2) +
                                " on are not read");

  // A table at its cap is read whole and says nothing.
  log.Clear();
  std::string full = kNodeHeader;
  for (size_t i = 1; i <= cap; ++i) full += std::to_string(i) + "\t0\t0~0~0\t0\n";
  // The blank lines at the end do not count as rows, so they must not push a full table over its
  // cap.
  CSVNodesOfStage::InitDataMap(full + "\n\n", {}, "Stages/Node_Full");
  EXPECT_EQ(CSVNodesOfStage::dataMap()->size(), cap);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TableFaultsTest, AStartOrEndNodeOutsideTheBoardIsLoggedWithTheCoursesRow) {
  // The board has only nodes 1 and 4, the start and end that CourseRow gives by default, so each
  // case below breaks one of the two.
  CSVNodesOfStage::InitDataMap(std::string(kNodeHeader) + "1\t0\t0~0~0\t0\n4\t0\t1~0~0\t1\n", {},
                               "Stages/Node_11");
  const auto nodes = CSVNodesOfStage::dataMap();
  const struct {
    size_t cell;
    const char* value;
    const char* line;
  } cases[] = {
      {1, "9", "table course row 3: course 11: StartNodeID 9 is not in its board (table Stages/Node_11)"},
      {3, "5", "table course row 3: course 11: EndNode 5 is not in its board (table Stages/Node_11)"},
  };
  for (const auto& c : cases) {
    // The blank line moves the course to row 3. The log line can name that row only if the course
    // remembers where it was read.
    CSVCourse::InitDataMap(std::string(kCourseHeader) + "\n" + CourseRow(c.cell, c.value));
    // Created after the course is parsed, so the single line counted below comes from CheckBoard.
    eng::LogCapture log;
    EXPECT_FALSE(CSVCourse::Get(11)->CheckBoard(*nodes, "Stages/Node_11"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], c.line);
  }
  // Replacing the id with the same 11 leaves the default row unchanged, which gives the case
  // without a fault.
  CSVCourse::InitDataMap(std::string(kCourseHeader) + CourseRow(0, "11"));
  eng::LogCapture log;
  EXPECT_TRUE(CSVCourse::Get(11)->CheckBoard(*nodes, "Stages/Node_11"));
  EXPECT_TRUE(log.lines().empty());
}

// A file that cannot be opened reads as an empty text, so the shipped-table test checks that its
// course and node maps are not empty.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(TableFaultsTest, TheShippedTablesHoldNoFaultAndFitTheirCaps) {
  const auto tables = mtest::SourceDir() / "assets" / "tables";
  // One capture spans all the loads, so a line from whichever table is kept until the end.
  eng::LogCapture log;
  CSVScene::InitDataMap(ReadAll(tables / "scene.tsv"));
  CSVGameConfig::InitDataMap(ReadAll(tables / "gameconfig.tsv"));
  CSVStage::InitDataMap(ReadAll(tables / "stages.tsv"));
  CSVCourse::InitDataMap(ReadAll(tables / "course.tsv"));
  ASSERT_NE(CSVCourse::dataMap(), nullptr);
  ASSERT_FALSE(CSVCourse::dataMap()->empty());
  // The loop runs over the course map while the node and tunnel maps are reloaded for each course.
  // CSVCourse itself must not be loaded again in here.
  for (const auto& course : *CSVCourse::dataMap()) {
    const std::string nodeTable = "Stages/" + course->NodeFileName;
    CSVNodesOfStage::InitDataMap(ReadAll(tables / (nodeTable + ".tsv")), {}, nodeTable);
    CSVTunnel::InitDataMap(ReadAll(tables / ("Stages/" + course->TunelFileName + ".tsv")), {},
                           "Stages/" + course->TunelFileName);
    ASSERT_FALSE(CSVNodesOfStage::dataMap()->empty()) << nodeTable;
    // The result is not needed, because a start or end node outside the board also adds a log
    // line.
    course->CheckBoard(*CSVNodesOfStage::dataMap(), nodeTable);
  }
  // Each line becomes its own failure, so one run lists all the faults and does not stop at the
  // first. A table over its cap shows up here too, through its cap line.
  for (const auto& line : log.lines()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace mossgrove
