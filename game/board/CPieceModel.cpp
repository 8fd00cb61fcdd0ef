#include "game/board/CPieceModel.h"

#include "game/board/CNodeModel.h"

namespace mossgrove {

CPieceModel::~CPieceModel() {
  SetCurrentNode(nullptr);
}

void CPieceModel::SetCurrentNode(CNodeModel* node) {
  if (m_CurrentNode && m_CurrentNode->PieceOn == this) m_CurrentNode->PieceOn = nullptr;
  m_CurrentNode = node;
  if (node) {
    // A node holds one piece: whatever stood there loses its place rather than keep a stale link.
    if (node->PieceOn && node->PieceOn != this) node->PieceOn->m_CurrentNode = nullptr;
    node->PieceOn = this;
  }
}

CNodeModel::~CNodeModel() {
  if (PieceOn && PieceOn->m_CurrentNode == this) PieceOn->m_CurrentNode = nullptr;
}

}  // namespace mossgrove
