#pragma once
// CPieceModel is the plain data of one piece: its id in this battle scene (`GameID`, kept while the piece
// waits in the pool), its tunnel record and the node it stands on (null while pooled). Owned by its
// CTunnelEntity.
#include <cstdint>
#include <memory>

#include "game/data/CSVTunnel.h"

namespace mossgrove {

class CNodeModel;

class CPieceModel {
 public:
  CPieceModel(int32_t gameId, std::shared_ptr<const CSV::CSVTunnel> data)
      : GameID(gameId), Data(std::move(data)) {}
  ~CPieceModel();
  CPieceModel(const CPieceModel&) = delete;
  CPieceModel& operator=(const CPieceModel&) = delete;

  int32_t GameID = 0;
  std::shared_ptr<const CSV::CSVTunnel> Data;

  CNodeModel* CurrentNode() const { return m_CurrentNode; }
  /// Moves the piece onto `node` (or off the board with null): the old node's `PieceOn` is cleared, then
  /// the new node's `PieceOn` becomes this piece.
  void SetCurrentNode(CNodeModel* node);

 private:
  friend class CNodeModel;
  CNodeModel* m_CurrentNode = nullptr;
};

}  // namespace mossgrove
