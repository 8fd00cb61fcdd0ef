#pragma once
// CHighlightNode is the current set of move targets of the selected piece: the nodes on the straight lines
// that run out from the piece's node through each of its neighbours, each line carrying the first piece met
// on it. Owned by CNodeController; rebuilt by ReCal each time the targets are shown.
#include <cstdint>
#include <memory>

#include "game/board/CConnectionNode.h"
#include "game/board/OrderedMap.h"

namespace mossgrove {

class CNodeEntity;
class CNodeModel;

class CHighlightNode {
 public:
  /// Two steps count as one straight line when their unit directions have a dot product above this.
  static constexpr float kStraightDot = 0.98f;
  /// With `SameHeight` courses, nodes whose heights differ by this much or more are not joined for moves.
  static constexpr float kSameHeight = 0.1f;

  /// Disposes the old targets and finds the new ones around `root` (its neighbours given in `neighbours`,
  /// the root's stored link order).
  void ReCal(CNodeEntity* root, const OrderedMap<uint32_t, CNodeEntity*>& neighbours);
  /// The target on `node`, or null.
  CConnectionNode* GetConnecttion(const CNodeModel* node) const;
  /// Disposes and forgets every target.
  void Reset();
  /// May a piece move between these two nodes under the course's `MoveStyle`?
  static bool CheckMoveStyle(const CNodeEntity* node1, const CNodeEntity* node2);

  OrderedMap<uint32_t, std::unique_ptr<CConnectionNode>> HighlightNodes;

 private:
  CNodeEntity* m_Root = nullptr;
};

}  // namespace mossgrove
