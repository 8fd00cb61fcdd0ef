/*
 * Searches the node graph breadth-first from a root, keeps only steps that carry straight on, and
 * stores each node reached in HighlightNodes under its id. ReCal seeds the queue with the
 * neighbours and extends from there; GetConnecttion reads the result until Reset or the next ReCal
 * disposes it. The map owns the targets, while the queue holds raw pointers to them.
 */
#include "game/board/CHighlightNode.h"

#include <cmath>
#include <deque>

#include "game/board/CNodeEntity.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {
namespace {

eng::Vec3 NodePos(const CNodeEntity* n) {
  return n->Model.Data ? n->Model.Data->vPosition : eng::Vec3(0.0f);
}

eng::Vec3 UnitDir(const CNodeEntity* from, const CNodeEntity* to) {
  eng::Vec3 d = NodePos(to) - NodePos(from);
  float len = glm::length(d);
  // Two nodes at the same position give a zero vector, whose dot product of 0 fails the
  // straightness test.
  return len > 0 ? d / len : eng::Vec3(0.0f);
}

}  // namespace

bool CHighlightNode::CheckMoveStyle(const CNodeEntity* node1, const CNodeEntity* node2) {
  const auto& course = CStageCourseModel::courseData;
  if (!course || course->MoveStyle != eStageMoveStyle::SameHeight) return true;
  return std::fabs(NodePos(node1).y - NodePos(node2).y) < kSameHeight;
}

void CHighlightNode::ReCal(CNodeEntity* root, const OrderedMap<uint32_t, CNodeEntity*>& neighbours) {
  Reset();
  m_Root = root;
  if (!root) return;
  std::deque<CConnectionNode*> queue;
  for (const auto& [id, n] : neighbours) {
    if (!n || HighlightNodes.Contains(id) || !CheckMoveStyle(root, n)) continue;
    auto t = std::make_unique<CConnectionNode>(n, nullptr, n->Model.PieceOn);
    queue.push_back(t.get());
    HighlightNodes.Set(id, std::move(t));
  }
  // Lines run straight on from each neighbour, as far as the graph goes; the first piece met stays with
  // every target beyond it.
  while (!queue.empty()) {
    CConnectionNode* t = queue.front();
    queue.pop_front();
    CNodeEntity* c = t->Node;
    // Measured from the root, not from the previous node, so small bends cannot add up along a
    // line.
    const eng::Vec3 d = UnitDir(root, c);
    for (const auto& [id, m] : c->Connected) {
      // The first line to reach a node keeps it, which also ends the search on graphs with loops.
      if (!m || m == root || HighlightNodes.Contains(id)) continue;
      if (!CheckMoveStyle(c, m)) continue;
      if (glm::dot(UnitDir(c, m), d) <= kStraightDot) continue;
      auto next = std::make_unique<CConnectionNode>(m, t, t->PieceOn ? t->PieceOn : m->Model.PieceOn);
      queue.push_back(next.get());
      HighlightNodes.Set(id, std::move(next));
    }
  }
}

CConnectionNode* CHighlightNode::GetConnecttion(const CNodeModel* node) const {
  if (!node) return nullptr;
  const auto* t = HighlightNodes.Find(node->id());
  return t ? t->get() : nullptr;
}

void CHighlightNode::Reset() {
  for (auto& [id, t] : HighlightNodes)
    if (t) t->Dispose();
  HighlightNodes.Clear();
  m_Root = nullptr;
}

}  // namespace mossgrove
