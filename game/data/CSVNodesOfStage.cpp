#include "game/data/CSVNodesOfStage.h"

#include "game/data/Constants.h"

namespace mossgrove::CSV {

void CSVNodesOfStage::Init(std::vector<std::string> cells) {
  CSVData<>::Init(std::move(cells));
  eType = static_cast<eNodeType>(IntCell(1, "eType"));
  vPosition = VectorCell(2, "vPosition") * Constants::SCALE;
  // "0" means no links; like every number cell it may carry a CR when it ends a CR LF row.
  const std::string_view links = Cell(3);
  if (CSVHelper::TrimSpace(links) == "0")
    ConnectedNodes.clear();
  else
    ConnectedNodes = UIntListCell(3, "ConnectedNodes");
}

void CSVNodesOfStage::CheckTable(const DataMap<CSVNodesOfStage>& nodes, std::string_view tableName) {
  for (const auto& node : nodes)
    for (uint32_t other : node->ConnectedNodes)
      if (!nodes.Contains(other))
        node->ReportFault(eng::Str("node ", node->id, " links to ", other, ", which is no node of table ",
                                   tableName, "; the link is skipped"));
}

}  // namespace mossgrove::CSV
