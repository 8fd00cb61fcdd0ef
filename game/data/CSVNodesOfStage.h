#pragma once
// One node of a course's node table ("Stages/" + the course's NodeFileName): its kind, its board position
// (authoring units times Constants::SCALE) and the earlier nodes it links to. The board makes each link
// two-way and skips ids that name no node read before this one. Owned by the node table's map, which is
// replaced each time a course is loaded.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/CSVData.h"
#include "game/data/TableEnums.h"

namespace mossgrove::CSV {

class CSVNodesOfStage : public CSVData<CSVNodesOfStage> {
 public:
  static constexpr std::string_view kRecordName = "CSVNodesOfStage";
  static constexpr size_t kCells = 4;
  /// The largest shipped board has 22 nodes; a board of a thousand is far beyond any course.
  static constexpr size_t kMaxRows = 1000;

  eNodeType eType = eNodeType::Default;
  /// Board units: the cell's authoring units times 0.05.
  eng::Vec3 vPosition{0.0f};
  /// Empty when the cell is "0".
  std::vector<uint32_t> ConnectedNodes;

  void Init(std::vector<std::string> cells) override;
  /// Logs each listed link that names no node of the table; the board skips such a link.
  static void CheckTable(const DataMap<CSVNodesOfStage>& nodes, std::string_view tableName);
};

}  // namespace mossgrove::CSV
