#pragma once
// One course of the course table: where the ball starts and ends, the battle's time, the course's stage and
// tutorial, the names of its node and tunnel tables and home images, and the two numbers the clear rating
// compares with (LongestRoad, MaxPattern). Owned by the course table's map.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/CSVData.h"
#include "game/data/DataMap.h"
#include "game/data/TableEnums.h"

namespace mossgrove::CSV {

class CSVNodesOfStage;

class CSVCourse : public CSVData<CSVCourse> {
 public:
  static constexpr std::string_view fileName = "course";
  static constexpr std::string_view kRecordName = "CSVCourse";
  static constexpr size_t kCells = 16;
  /// The game has 36 regular courses and a few tutorial ones.
  static constexpr size_t kMaxRows = 1000;

  uint32_t StartNodeID = 0;
  eng::Vec3 StartMoveDir{0.0f};
  uint32_t EndNode = 0;
  int32_t WinCount = 0;
  uint32_t NextCourse = 0;
  float Time = 0;
  eStageMoveStyle MoveStyle = eStageMoveStyle::Default;
  uint32_t StageID = 0;
  /// 0 for a regular course; else the course's first tutorial step.
  uint32_t TutorialID = 0;
  std::string TunelFileName;
  std::string NodeFileName;
  std::string BackgroundImage;
  std::string HomeImage;
  /// Nodes of the longest possible route, start and goal included.
  int32_t LongestRoad = 0;
  /// Number of distinct routes the course has.
  int32_t MaxPattern = 0;

  void Init(std::vector<std::string> cells) override;
  /// A regular course (TutorialID 0); tutorial courses are never listed on the home screen.
  bool IsRegular() const { return TutorialID == 0; }
  /// The courses the home course list shows for a stage: its regular courses, in table order. Empty
  /// before the course table is loaded.
  static std::vector<std::shared_ptr<const CSVCourse>> ListedCoursesOfStage(uint32_t stageID);
  /// Logs a start or end node that is not in the course's board (its node table `nodeTable`); false then.
  bool CheckBoard(const DataMap<CSVNodesOfStage>& nodes, std::string_view nodeTable) const;
};

}  // namespace mossgrove::CSV
