/*
 * Turns one row of the course table into typed fields and answers questions that need more than
 * one row. Init fills the fields by column, ListedCoursesOfStage filters the loaded table by
 * stage, and CheckBoard looks up a course's start and end nodes in its node table.
 */
#include "game/data/CSVCourse.h"

#include "game/data/CSVNodesOfStage.h"

namespace mossgrove::CSV {

void CSVCourse::Init(std::vector<std::string> cells) {
  // Runs first because the cell readers below take only a column index and work on what the base
  // was given. Columns 1 to 15 are read here; column 0 is not.
  CSVData<>::Init(std::move(cells));
  StartNodeID = UIntCell(1, "StartNodeID");
  StartMoveDir = VectorCell(2, "StartMoveDir");
  EndNode = UIntCell(3, "EndNode");
  WinCount = IntCell(4, "WinCount");
  NextCourse = UIntCell(5, "NextCourse");
  Time = FloatCell(6, "Time");
  MoveStyle = static_cast<eStageMoveStyle>(UIntCell(7, "MoveStyle"));
  StageID = UIntCell(8, "StageID");
  TutorialID = UIntCell(9, "TutorialID");
  TunelFileName = Cell(10);
  NodeFileName = Cell(11);
  BackgroundImage = Cell(12);
  HomeImage = Cell(13);
  LongestRoad = IntCell(14, "LongestRoad");
  MaxPattern = IntCell(15, "MaxPattern");
}

}  // namespace mossgrove::CSV

namespace mossgrove::CSV {

std::vector<std::shared_ptr<const CSVCourse>> CSVCourse::ListedCoursesOfStage(uint32_t stageID) {
  std::vector<std::shared_ptr<const CSVCourse>> out;
  if (auto map = dataMap()) {
    for (const auto& course : *map)
      if (course->StageID == stageID && course->IsRegular()) out.push_back(course);
  }
  return out;
}

}  // namespace mossgrove::CSV

namespace mossgrove::CSV {

bool CSVCourse::CheckBoard(const DataMap<CSVNodesOfStage>& nodes, std::string_view nodeTable) const {
  const TableScope scope(fileName);
  bool ok = true;
  auto check = [&](std::string_view column, uint32_t node) {
    if (nodes.Contains(node)) return;
    ReportFault(
        eng::Str("course ", id, ": ", column, " ", node, " is not in its board (table ", nodeTable, ")"));
    // There is no early exit: with both nodes absent, both are reported before false is returned.
    ok = false;
  };
  check("StartNodeID", StartNodeID);
  check("EndNode", EndNode);
  return ok;
}

}  // namespace mossgrove::CSV
