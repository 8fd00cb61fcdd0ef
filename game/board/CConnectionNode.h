#pragma once
// CConnectionNode is one move target of the selected piece: the target node, the target before it on the
// same straight line from the selected piece's node (null for a direct neighbour), and the first piece met
// on that line up to and including this node (null when the way there is free). Owned by CHighlightNode;
// disposing a target also disposes its `FromNode` chain.
#include "game/board/CPieceModel.h"

namespace mossgrove {

class CNodeEntity;

class CConnectionNode {
 public:
  CConnectionNode(CNodeEntity* node, CConnectionNode* fromNode, CPieceModel* pieceOn)
      : Node(node), FromNode(fromNode), PieceOn(pieceOn) {}

  CNodeEntity* Node = nullptr;
  CConnectionNode* FromNode = nullptr;
  CPieceModel* PieceOn = nullptr;

  void Dispose() {
    for (CConnectionNode* t = this; t;) {
      CConnectionNode* next = t->FromNode;
      t->Node = nullptr;
      t->FromNode = nullptr;
      t->PieceOn = nullptr;
      t = next;
    }
  }
};

}  // namespace mossgrove
