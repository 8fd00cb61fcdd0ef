#pragma once
// CNodeModel is the plain data of one board node: its record from the course's node table and the piece
// standing on it. A node holds at most one piece; `PieceOn` and that piece's `CurrentNode` always point at
// each other (CPieceModel::SetCurrentNode keeps both sides). Owned by its CNodeEntity; whichever of a node
// and its piece goes first unlinks the other, so neither is left pointing at freed memory.
#include <memory>

#include "game/data/CSVNodesOfStage.h"

namespace mossgrove {

class CPieceModel;

class CNodeModel {
 public:
  explicit CNodeModel(std::shared_ptr<const CSV::CSVNodesOfStage> data) : Data(std::move(data)) {}
  ~CNodeModel();
  CNodeModel(const CNodeModel&) = delete;
  CNodeModel& operator=(const CNodeModel&) = delete;

  std::shared_ptr<const CSV::CSVNodesOfStage> Data;
  /// The piece standing here, or null. Changed only through CPieceModel::SetCurrentNode.
  CPieceModel* PieceOn = nullptr;

  bool HasPiece() const { return PieceOn != nullptr; }
  uint32_t id() const { return Data ? Data->id : 0; }
};

}  // namespace mossgrove
