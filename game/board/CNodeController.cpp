/*
 * Turns the loaded node table into a graph of linked node entities with one drawn line per link,
 * then answers from that graph: move targets, blocked moves, colours and the ball's route.
 * LoadObjects fills the node and line maps that the other methods walk. A selection goes through
 * HighlightNeighbour, which fills the highlight set, and IsNodeConnect later reads that set to
 * accept or refuse a move. Dispose also runs from the destructor, so it must cope with maps that
 * are already empty.
 */
#include "game/board/CNodeController.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/board/CMapController.h"
#include "game/board/CRouteRule.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/board/CWarpPieceEntity.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CGameDataMapLoader.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {
namespace {
constexpr float kLineWidth = 0.00125f;
constexpr float kLineAlpha = 0.3f;
}  // namespace

CNodeController::~CNodeController() {
  Dispose();
}

void CNodeController::LoadObjects() {
  eng::Color lineColor =
      CStageCourseModel::stageData ? CStageCourseModel::stageData->StageColor : eng::Color{};
  lineColor.a = kLineAlpha;
  m_MtrlLine = std::make_shared<eng::Material>("Sprites/Default");
  m_MtrlLine->SetName("NodeLine");
  m_MtrlLine->SetColor(lineColor);

  auto table = CSV::CSVNodesOfStage::dataMap();
  if (!table || table->empty()) {
    eng::LogError("CNodeController: the course has no node table loaded; the board is empty");
    CenterOfNodes = eng::Vec3(0.0f);
    return;
  }
  eng::Vec3 sum(0.0f);
  size_t count = 0;
  for (const auto& record : *table) {
    auto entity = std::make_unique<CDefaultNodeEntity>(record);
    // The map takes ownership just below, but the entity stays at the same heap address however
    // the map grows. That is why the Connected lists can hold plain pointers.
    CNodeEntity* node = entity.get();
    m_DictNodes.Set(record->id, std::move(entity));
    node->LoadObject();
    // A link takes effect where it is listed at the later of its two nodes: ids not read yet are skipped,
    // and so are a node naming itself and an id listed twice in one record.
    for (uint32_t otherId : record->ConnectedNodes) {
      // If records 1 and 2 list each other, 2 does not exist yet while 1 is read, so the link is
      // made once, at 2, and its line is stored as "2_1". If only record 1 lists 2, no link is
      // made.
      if (otherId == record->id || node->Connected.Contains(otherId)) continue;
      CNodeEntity* other = GetNode(otherId);
      if (!other) continue;
      CreateLine(*node, *other);
      node->AddConnect(other);
      other->AddConnect(node);
    }
    sum += record->vPosition;
    ++count;
  }
  // An empty table has returned earlier, so `count` is at least 1. The centre is the mean of the
  // nodes, not the middle of their bounds: x values of 0, 1 and 5 give 2.
  CenterOfNodes = sum / static_cast<float>(count);
  if (const auto& course = CStageCourseModel::courseData)
    course->CheckBoard(*table, CGameDataMapLoader::NodeTableName(course->NodeFileName));
}

void CNodeController::CreateLine(const CNodeEntity& from, const CNodeEntity& to) {
  eng::GameObject* root = CMapController::Root.get();
  eng::GameObject* line = eng::GameObject::Create("Line", root ? root->transform() : nullptr);
  line->transform()->SetLocalPosition(eng::Vec3(0.0f));
  auto* lr = line->AddComponent<eng::LineRenderer>();
  lr->SetSharedMaterial(m_MtrlLine);
  // The two end points are the nodes' local positions, so they must be read in the line object's
  // own space. The line sits at the root's origin, which makes it follow every turn of the board.
  lr->SetUseWorldSpace(false);
  lr->SetSortingOrder(-1);
  lr->SetShadowCastingMode(eng::ShadowCastingMode::Off);
  lr->SetReceiveShadows(false);
  lr->SetAllowOcclusionWhenDynamic(false);
  lr->SetStartWidth(kLineWidth);
  lr->SetEndWidth(kLineWidth);
  lr->SetPositions({from.Model.Data->vPosition, to.Model.Data->vPosition});
  m_ListLineRender.Set(eng::Str(from.id(), "_", to.id()), line);
}

void CNodeController::Dispose() {
  for (auto& [id, node] : m_DictNodes)
    if (node) node->DestroyObject(eObjectDestroyType::Normal);
  for (auto& [key, line] : m_ListLineRender)
    if (line) eng::Destroy(line.get());
  // The highlight set refers to node entities, so it is emptied before the map frees them.
  m_HighlightNode.Reset();
  m_DictNodes.Clear();
  m_ListLineRender.Clear();
  m_MtrlLine.reset();
}

CNodeEntity* CNodeController::GetNode(uint32_t id) const {
  const auto* n = m_DictNodes.Find(id);
  return n ? n->get() : nullptr;
}

CNodeEntity* CNodeController::GetEntity(const CNodeModel* node) const {
  if (!node) return nullptr;
  CNodeEntity* e = GetNode(node->id());
  // A model is a member of its entity, so comparing addresses rejects a model that has a known id
  // but belongs to a different entity.
  return e && &e->Model == node ? e : nullptr;
}

eng::GameObject* CNodeController::GetLine(const std::string& key) const {
  const auto* l = m_ListLineRender.Find(key);
  return l ? l->get() : nullptr;
}

bool CNodeController::IsLoaded() const {
  // With no nodes the loop does not run and the answer is true, as it is before LoadObjects or
  // after a missing table.
  for (const auto& [id, node] : m_DictNodes)
    if (!node->gameObject()) return false;
  return true;
}

void CNodeController::HighlightNeighbour(CNodeModel* node, bool b) {
  // The grey or default colouring goes on first, so the target colours set below are not painted
  // over.
  HideNodeHasPiece();
  if (b) {
    CNodeEntity* root = GetEntity(node);
    if (!root) return;
    m_HighlightNode.ReCal(root, root->Connected);
    for (auto& [id, target] : m_HighlightNode.HighlightNodes) {
      // A target with a piece in the way is handed that piece's node. It can still be tapped, but
      // it gets no green pulse.
      CNodeModel* nodeBlock = target->PieceOn ? target->PieceOn->CurrentNode() : nullptr;
      target->Node->Highlight(true, nodeBlock);
    }
  } else {
    // Clearing visits all nodes, not just the current targets, and gives each its default colour,
    // which also replaces the grey set above.
    for (auto& [id, n] : m_DictNodes) n->Highlight(false, nullptr);
  }
}

bool CNodeController::IsNodeConnect(CNodeModel* node1, CNodeModel* node2) {
  (void)node1;
  CConnectionNode* target = m_HighlightNode.GetConnecttion(node2);
  // Only a recorded blocker gives false. A node outside the highlight set also gets true, so this
  // answer does not prove that the two nodes are linked.
  if (!target || !target->PieceOn) return true;
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>()) pieces->SplashTunnel(*target->PieceOn);
  return false;
}

void CNodeController::OnPieceMoveCompleted(CTunnelEntity* pieceEntity) {
  if (pieceEntity) HighlightNeighbour(pieceEntity->Model.CurrentNode(), true);
}

void CNodeController::HideNodeHasPiece() {
  for (auto& [id, n] : m_DictNodes) {
    if (n->Model.HasPiece())
      n->SetGrayColor();
    else
      n->SetColor(n->DefaultColor());
  }
}

void CNodeController::ResetAllColor() {
  for (auto& [id, n] : m_DictNodes) n->SetColor(n->DefaultColor());
}

void CNodeController::EnableTrigger(bool b) {
  for (auto& [id, n] : m_DictNodes) n->EnableTrigger(b);
}

void CNodeController::SetActive(bool b) {
  for (auto& [id, n] : m_DictNodes) n->SetActive(b);
  for (auto& [key, line] : m_ListLineRender)
    if (line) line->SetActive(b);
}

std::vector<CNodeEntity*> CNodeController::GetPath(CNodeEntity* node, eng::Vec3 dir) const {
  if (!node) return {};
  // The goal is where the apple stands: the course's end node.
  CNodeEntity* goal =
      CStageCourseModel::courseData ? GetNode(CStageCourseModel::courseData->EndNode) : nullptr;
  auto neighbours = [](CNodeEntity* n) {
    std::vector<CNodeEntity*> out;
    out.reserve(n->Connected.size());
    for (auto& [id, m] : n->Connected) out.push_back(m);
    return out;
  };
  // Passing true demands a piece on both nodes as well as a clear line between them.
  auto hasWay = [](CNodeEntity* a, CNodeEntity* b) { return a->IsHasWayTo(b, true); };
  // Directions are read in the board's own space, so turning the board never changes the route.
  auto position = [](CNodeEntity* n) { return n->Model.Data->vPosition; };
  // A paired warp entrance sends the ball on from its exit's node.
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  auto warpExit = [this, pieces](CNodeEntity* n) -> std::pair<bool, CNodeEntity*> {
    // The pair is {true, exit node} only when the node holds a warp entrance whose paired exit
    // stands on a node of this board. Another kind of piece, an unpaired entrance or a missing
    // tunnel controller gives {false, null}.
    auto* in = pieces ? dynamic_cast<CWarpInPieceEntity*>(pieces->PieceOn(&n->Model)) : nullptr;
    CNodeEntity* exit = in && in->OutPiece ? GetEntity(in->OutPiece->Model.CurrentNode()) : nullptr;
    return {exit != nullptr, exit};
  };
  return CRouteRule::Walk<CNodeEntity*>(node, goal, dir, neighbours, hasWay, position, warpExit);
}

}  // namespace mossgrove
