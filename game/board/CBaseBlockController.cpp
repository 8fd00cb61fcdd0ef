/*
 * Builds the tray from the course's tunnel table and turns pointer positions into a drop on a
 * node. A drag runs through HandleBeginDrag, HandleDragging on each move and HandleEndDrag, which
 * share the dragging flag on the tunnel controller and the highlighted node's id. The highlight is
 * only a hint: the drop casts its own ray and checks the node again before it takes a piece from
 * the block's amount.
 */
#include "game/board/CBaseBlockController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBoardGate.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeActor.h"
#include "game/board/CNodeController.h"
#include "game/board/CNodeEntity.h"
#include "game/board/CTunnelController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/LayerName.h"
#include "game/util/UtilityRaycast.h"

namespace mossgrove {

CBaseBlockController::CBaseBlockController()
    : m_OnloadedPiece(std::make_unique<eng::Subject<CBaseBlockEntity*>>()),
      m_OnDragEnd(std::make_unique<eng::Subject<eng::Unit>>()) {}

CBaseBlockController::~CBaseBlockController() {
  Dispose();
}

eng::Observable<CBaseBlockEntity*> CBaseBlockController::OnloadedPiece() const {
  return m_OnloadedPiece->AsObservable();
}
eng::Observable<eng::Unit> CBaseBlockController::OnDragEnd() const {
  return m_OnDragEnd->AsObservable();
}

void CBaseBlockController::LoadObjects() {
  // The drag handlers reach both controllers through Peek and have to cope with null, so they are
  // fetched here first.
  CControllerContainer::Get<CNodeController>();
  CControllerContainer::Get<CTunnelController>();
  auto table = CSV::CSVTunnel::dataMap();
  if (!table) {
    eng::LogError("CBaseBlockController: the course has no tunnel table loaded; the tray is empty");
    return;
  }
  for (const auto& record : *table) {
    // When an id occurs twice, the first record keeps its block.
    if (!record->IsOfferedInTray() || m_Blocks.Contains(record->id)) continue;
    auto entity = std::make_unique<CBaseBlockEntity>(record);
    // Stays valid after the move below, since only ownership passes to the map and the block
    // itself does not move.
    CBaseBlockEntity* block = entity.get();
    m_Blocks.Set(record->id, std::move(entity));
    block->SetCallBack([this, block](eng::GameObject* go, const std::vector<std::any>&) {
      if (!go) return;
      m_OnloadedPiece->OnNext(block);
      // Warp blocks carry their number as a text label, hidden here; it arrives with the special pieces.
    });
    block->LoadObject();
  }
}

void CBaseBlockController::Dispose() {
  for (auto& [id, block] : m_Blocks) block->DestroyObject(eObjectDestroyType::Normal);
  m_Blocks.Clear();
  // Fresh subjects drop the old subscribers; anyone listening after a Dispose must subscribe
  // again.
  m_OnloadedPiece = std::make_unique<eng::Subject<CBaseBlockEntity*>>();
  m_OnDragEnd = std::make_unique<eng::Subject<eng::Unit>>();
}

CBaseBlockEntity* CBaseBlockController::GetBlock(uint32_t tunnelId) const {
  const auto* b = m_Blocks.Find(tunnelId);
  return b ? b->get() : nullptr;
}

// Also true when there are no blocks at all, as after a failed load.
bool CBaseBlockController::IsEmpty() const {
  for (const auto& [id, block] : m_Blocks)
    if (block->Model.AmountLeft.Value() > 0) return false;
  return true;
}

void CBaseBlockController::HandleBeginDrag(CBaseBlockEntity* block) {
  if (!block) return;
  block->SetAlpha(0.5f);
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>()) pieces->IsDraggingBlock.SetValue(true);
}

void CBaseBlockController::HandleDragging(CBaseBlockEntity* block, eng::Vec3 screenPos) {
  eng::Camera* cam = eng::Camera::main();
  if (!block || !cam) return;
  const float toBoard = glm::length(CMapController::GetRealCenterNode() - cam->transform()->position());
  // With the board 1.0 away the depth is 0.4; at 0.3 away it is 0.24. The last bound keeps the
  // block beyond the near plane even when the board is very close.
  const float depth = std::max(std::min(kDragDepth, toBoard - kDragAboveBoard), cam->nearClipPlane() * 2.0f);
  const float lift = kDragLift * float(eng::Screen::height());
  block->SetPosition(cam->ScreenToWorldPoint(eng::Vec3(screenPos.x, screenPos.y + lift, depth)));
  // Cast from the pointer itself, not from the lifted position where the block is drawn.
  eng::GameObject* hit = UtilityRaycast::GetRayCastObject(screenPos, eng::Layers::GetMask({LayerName::Node}));
  CNodeActor* actor = hit ? hit->GetComponent<CNodeActor>() : nullptr;
  CNodeEntity* node = actor ? actor->Entity : nullptr;
  SetDropTarget(node && !node->Model.HasPiece() ? node->id() : 0);
}

void CBaseBlockController::SetDropTarget(uint32_t nodeId) {
  // Dragging calls this on every move, so an unchanged target returns early. Id 0 means no target;
  // the old node gets its colour back before the new one is tinted.
  if (nodeId == m_DropTarget) return;
  auto* nodes = CControllerContainer::Peek<CNodeController>();
  if (CNodeEntity* old = nodes && m_DropTarget ? nodes->GetNode(m_DropTarget) : nullptr)
    old->SetColor(old->DefaultColor());
  m_DropTarget = nodeId;
  if (CNodeEntity* now = nodes && nodeId ? nodes->GetNode(nodeId) : nullptr) now->SetColor(kDropTargetColor);
}

void CBaseBlockController::HandleEndDrag(CBaseBlockEntity* block, eng::Vec3 screenPos) {
  if (!block) return;
  block->SetAlpha(1.0f);
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  eng::GameObject* hit = UtilityRaycast::GetRayCastObject(screenPos, eng::Layers::GetMask({LayerName::Node}));
  CNodeActor* actor = hit ? hit->GetComponent<CNodeActor>() : nullptr;
  CNodeEntity* node = actor ? actor->Entity : nullptr;
  if (node && pieces && CBoardGate::CheckAction(eAction::DropObject, hit) && !node->Model.HasPiece() &&
      block->Model.Take(1)) {
    pieces->PutBlock(block, node);
    m_OnDragEnd->OnNext(eng::Unit{});
  }
  // From here on the steps run for failed drops too, so no highlight, visible block or dragging
  // flag is left behind.
  SetDropTarget(0);
  block->SetPosition(CBaseBlockEntity::kHiddenPosition);
  if (pieces) pieces->IsDraggingBlock.SetValue(false);
}

}  // namespace mossgrove
