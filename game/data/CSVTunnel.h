#pragma once
// One block of a course's tunnel table ("Stages/" + the course's TunelFileName): the piece's model, its
// kind, its first rotation and how many the tray holds at the start of a battle. Owned by the tunnel
// table's map, which is replaced each time a course is loaded.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/data/CSVData.h"
#include "game/data/TableEnums.h"

namespace mossgrove::CSV {

class CSVTunnel : public CSVData<CSVTunnel> {
 public:
  static constexpr std::string_view kRecordName = "CSVTunnel";
  static constexpr size_t kCells = 6;
  /// The largest shipped tray has 15 blocks.
  static constexpr size_t kMaxRows = 200;

  /// The model's name; its asset path is "resources/prefab/Tunnels/" + name + the platform extension.
  std::string sPrefab;
  ePieceType PieceType = ePieceType::Default;
  /// Degrees about x, y, z.
  eng::Vec3 vStartRotation{0.0f};
  std::string Params;
  int32_t Amount = 0;

  void Init(std::vector<std::string> cells) override;
  /// End pieces stand on the board from the start and are never offered in the tray.
  bool IsOfferedInTray() const { return PieceType != ePieceType::End; }
};

}  // namespace mossgrove::CSV
