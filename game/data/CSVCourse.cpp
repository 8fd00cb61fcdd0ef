#include "game/data/CSVCourse.h"

namespace mossgrove::CSV {

void CSVCourse::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  StartNodeID = CSVHelper::GetUInt32(Cell(1));
  StartMoveDir = CSVHelper::TransToVector3(Cell(2));
  EndNode = CSVHelper::GetUInt32(Cell(3));
  WinCount = CSVHelper::GetInt32(Cell(4));
  NextCourse = CSVHelper::GetUInt32(Cell(5));
  Time = CSVHelper::GetSingle(Cell(6));
  MoveStyle = static_cast<eStageMoveStyle>(CSVHelper::GetUInt32(Cell(7)));
  StageID = CSVHelper::GetUInt32(Cell(8));
  TutorialID = CSVHelper::GetUInt32(Cell(9));
  TunelFileName = Cell(10);
  NodeFileName = Cell(11);
  BackgroundImage = Cell(12);
  HomeImage = Cell(13);
  LongestRoad = CSVHelper::GetInt32(Cell(14));
  MaxPattern = CSVHelper::GetInt32(Cell(15));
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
