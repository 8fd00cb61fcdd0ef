/*
 * Puts pieces on the board's nodes and takes them back, and handles their selection, fading and
 * warp pairing. m_Pieces owns what PutBlock makes until Dispose; m_TunnelOnGrid and m_TunnelTemp
 * only point into it. PutBlock moves a matching piece from the pool to the grid or makes a new
 * one, and GetBack moves it from the grid to the pool, so a piece is not in both. Changes go out
 * on four streams, and the node controller is told about highlights, drags and finished moves.
 */
#include "game/board/CTunnelController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/CAccelerationPieceEntity.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBoardGate.h"
#include "game/board/CInputController.h"
#include "game/board/CInputHandler.h"
#include "game/board/CJumpPieceEntity.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelEntity.h"
#include "game/board/CWarpPieceEntity.h"
#include "game/core/CControllerContainer.h"

namespace mossgrove {
namespace {
constexpr float kFadedAlpha = 0.1f;
constexpr int kMaxWarpID = 99;

ePieceType TypeOf(const CBaseBlockEntity* block) {
  return block && block->Model.Data ? block->Model.Data->PieceType : ePieceType::Default;
}
}  // namespace

CTunnelController::CTunnelController()
    : m_OnPutedTunnel(std::make_unique<eng::Subject<CTunnelEntity*>>()),
      m_OnRotatedTunnel(std::make_unique<eng::Subject<CTunnelEntity*>>()),
      m_OnGetBack(std::make_unique<eng::Subject<CTunnelEntity*>>()),
      m_OnSplashTunnel(std::make_unique<eng::Subject<CTunnelEntity*>>()) {
  // Dispose leaves this subscription alone, so a controller used again after Dispose still reacts
  // to drags.
  IsDraggingBlock.Changes().Subscribe([this](const bool& dragging) { OnDraggingBlock(dragging); },
                                      m_Disposable);
}

CTunnelController::~CTunnelController() {
  Dispose();
}

eng::Observable<CTunnelEntity*> CTunnelController::OnPutedTunnel() const {
  return m_OnPutedTunnel->AsObservable();
}
eng::Observable<CTunnelEntity*> CTunnelController::OnRotatedTunnel() const {
  return m_OnRotatedTunnel->AsObservable();
}
eng::Observable<CTunnelEntity*> CTunnelController::OnGetBack() const {
  return m_OnGetBack->AsObservable();
}
eng::Observable<CTunnelEntity*> CTunnelController::OnSplashTunnel() const {
  return m_OnSplashTunnel->AsObservable();
}

void CTunnelController::RaiseRotatedTunnel(CTunnelEntity* piece) {
  m_OnRotatedTunnel->OnNext(piece);
}

// Looked up anew on each call rather than stored, and it can be null, so callers test the result
// before using it.
CNodeController* CTunnelController::NodeController() const {
  return CControllerContainer::Peek<CNodeController>();
}

void CTunnelController::LoadObjects() {
  CControllerContainer::Get<CNodeController>();
}

// Reads m_CurTunnlID without advancing it; PutBlock does that once the piece is loaded. A null
// block or one without data counts as Default and gives a plain CTunnelEntity.
std::unique_ptr<CTunnelEntity> CTunnelController::MakePiece(CBaseBlockEntity* block) {
  switch (TypeOf(block)) {
    case ePieceType::Jump:
      return std::make_unique<CJumpPieceEntity>(m_CurTunnlID, block);
    case ePieceType::Acceleration:
      return std::make_unique<CAccelerationPieceEntity>(m_CurTunnlID, block);
    case ePieceType::Teleport_In:
      return std::make_unique<CWarpInPieceEntity>(m_CurTunnlID, block);
    case ePieceType::Teleport_Out:
      return std::make_unique<CWarpOutPieceEntity>(m_CurTunnlID, block);
    default:
      return std::make_unique<CTunnelEntity>(m_CurTunnlID, block);
  }
}

// Answers two things from the entrances on the grid: the first one still without an exit (or
// null), and the number the next warp piece should carry. With entrance 1 paired and entrance 2
// waiting, the loop finds 3 free, but the waiting entrance then sets ID to 2, so its exit gets the
// same number. With both paired the answer is null and 3.
void CTunnelController::GetWarpInAndID(CTunnelEntity*& blockIn, int& ID) const {
  std::vector<CWarpInPieceEntity*> entrances;
  for (const auto& [id, p] : m_TunnelOnGrid)
    if (auto* in = dynamic_cast<CWarpInPieceEntity*>(p)) entrances.push_back(in);
  ID = 1;
  for (int n = 1; n <= kMaxWarpID; ++n) {
    const bool taken = std::any_of(entrances.begin(), entrances.end(),
                                   [n](const CWarpInPieceEntity* in) { return in->IDWarp == n; });
    if (!taken) {
      ID = n;
      break;
    }
    // With 1 to 99 all taken, the number falls back to 1 and is shared.
    if (n == kMaxWarpID) ID = 1;
  }
  blockIn = nullptr;
  for (CWarpInPieceEntity* in : entrances)
    if (!in->OutPiece) {
      blockIn = in;
      if (in->IDWarp != 0) ID = in->IDWarp;
      break;
    }
}

// An entrance only takes its number and waits; the link is made in both directions when the exit
// arrives. Pieces that are neither pass through untouched.
void CTunnelController::PairWarp(CTunnelEntity* piece, CTunnelEntity* waiting, int number) {
  if (auto* in = dynamic_cast<CWarpInPieceEntity*>(piece)) {
    CBoardGate::LockBlockPanel(true, ePieceType::Teleport_Out);
    in->SetID(number);
  } else if (auto* out = dynamic_cast<CWarpOutPieceEntity*>(piece)) {
    CBoardGate::LockBlockPanel(false, ePieceType::Teleport_Out);
    out->SetID(number);
    auto* entrance = dynamic_cast<CWarpInPieceEntity*>(waiting);
    out->InPiece = entrance;
    if (entrance) entrance->OutPiece = out;
  }
}

// Breaks a pair from either end. With recall false the partner is sent back too, by GetBack with
// recall true, which stops the partner from calling back for this piece and recursing forever.
void CTunnelController::UnpairWarp(CTunnelEntity* piece, bool recall) {
  if (auto* in = dynamic_cast<CWarpInPieceEntity*>(piece)) {
    CBoardGate::LockBlockPanel(false, ePieceType::Teleport_Out);
    if (in->OutPiece && !recall) GetBack(in->OutPiece, true);
    in->OutPiece = nullptr;
    in->SetID(0);
  } else if (auto* out = dynamic_cast<CWarpOutPieceEntity*>(piece)) {
    // Must come before the partner's GetBack: taking the entrance back calls LockBlockPanel with
    // false, and that call has to be the last one once no entrance is left.
    if (!recall) CBoardGate::LockBlockPanel(true, ePieceType::Teleport_Out);
    if (out->InPiece && !recall) GetBack(out->InPiece, true);
    if (out->InPiece) out->InPiece->OutPiece = nullptr;
    out->InPiece = nullptr;
    out->SetID(0);
  }
}

void CTunnelController::PutBlock(CBaseBlockEntity* block, CNodeEntity* node) {
  if (!block || !node || !block->Model.Data) return;
  CTunnelEntity* waiting = nullptr;
  int number = 1;
  // Asked before the piece joins the grid; otherwise a new entrance, having no exit yet, could be
  // found as its own waiting partner.
  GetWarpInAndID(waiting, number);
  CTunnelEntity* piece = nullptr;
  // A pooled piece is reused when its tunnel record has the same id, and it keeps its GameID.
  auto pooled = std::find_if(m_TunnelTemp.begin(), m_TunnelTemp.end(), [block](CTunnelEntity* p) {
    return p->Model.Data && p->Model.Data->id == block->Model.Data->id;
  });
  if (pooled != m_TunnelTemp.end()) {
    piece = *pooled;
    m_TunnelTemp.erase(pooled);
    m_TunnelOnGrid[piece->Model.GameID] = piece;
    piece->SetActive(true);
    // Subscribers run before the piece is paired, positioned or given a node, so CurrentNode is
    // still null here for a pooled piece.
    m_OnPutedTunnel->OnNext(piece);
    if (piece->transform()) piece->transform()->SetLocalRotation(eng::math::Identity());
    CBoardGate::PlaySound("SE_06");
  } else {
    auto made = MakePiece(block);
    piece = made.get();
    m_Pieces.push_back(std::move(made));
    m_TunnelOnGrid[piece->Model.GameID] = piece;
    piece->SetCallBack([this, piece](eng::GameObject* go, const std::vector<std::any>&) {
      if (!go) return;
      m_OnPutedTunnel->OnNext(piece);
      CBoardGate::PlaySound("SE_06");
    });
    piece->LoadObject();
    // Advanced before the check below, because a piece that failed to load stays in m_Pieces and
    // its number must not be given out again.
    ++m_CurTunnlID;
    if (!piece->gameObject()) {
      // No template to copy (its block never loaded): nothing stands on the node.
      m_TunnelOnGrid.erase(piece->Model.GameID);
      return;
    }
  }
  PairWarp(piece, waiting, number);
  piece->SetPosition(node->Position());
  piece->Model.SetCurrentNode(&node->Model);
  piece->ClearTrail();
}

void CTunnelController::GetBack(CTunnelEntity* piece, bool recall) {
  // A piece already in the pool is ignored, so it cannot be pooled twice.
  if (!piece || !m_TunnelOnGrid.count(piece->Model.GameID)) return;
  UnpairWarp(piece, recall);
  // Needs the piece's node to switch off the neighbour highlight, so it runs before
  // SetCurrentNode(nullptr).
  SetSelectedTunnel(nullptr, true);
  if (piece->BaseBlockEntity) piece->BaseBlockEntity->Model.GetBack();
  if (eng::Transform* t = piece->transform())
    t->SetPositionAndRotation(CTunnelEntity::kPoolPosition, eng::math::Identity());
  piece->Model.SetCurrentNode(nullptr);
  m_TunnelTemp.push_back(piece);
  m_TunnelOnGrid.erase(piece->Model.GameID);
  piece->SetActive(false);
  piece->ClearTrail();
  // The hidden piece leaves the collision world now rather than at the next query: a collider that stays
  // filed while its object jumps 10000 units away and back can answer casts where it no longer is.
  eng::PhysicsWorld::SyncTransforms();
  // Raised once the piece is hidden and off the grid. For a warp pair the partner's event comes
  // first, from the nested call in UnpairWarp.
  m_OnGetBack->OnNext(piece);
  if (m_InputHandler) m_InputHandler->ResetState();
}

// The old highlight goes off first, so selecting the same piece again ends with the state
// showNeughbour asks for.
void CTunnelController::SetSelectedTunnel(CTunnelEntity* piece, bool showNeughbour) {
  CNodeController* nodes = NodeController();
  CTunnelEntity* current = SelectedTunnel.Value();
  if (current && nodes) nodes->HighlightNeighbour(current->Model.CurrentNode(), false);
  if (piece) {
    SelectedTunnel.SetValue(piece);
    piece->Selected();
    HideOtherTunnels(piece);
    if (nodes) nodes->HighlightNeighbour(piece->Model.CurrentNode(), showNeughbour);
  } else {
    if (current) current->DeSelected();
    SelectedTunnel.SetValue(nullptr);
  }
}

void CTunnelController::MoveTunnel(CNodeModel* node) {
  if (CTunnelEntity* piece = SelectedTunnel.Value()) piece->MoveToNode(node);
}

void CTunnelController::SplashTunnel(const CPieceModel& model) {
  auto it = m_TunnelOnGrid.find(model.GameID);
  if (it == m_TunnelOnGrid.end()) return;
  it->second->SplashBlock();
  m_OnSplashTunnel->OnNext(it->second);
}

bool CTunnelController::HasTunnel(const CNodeModel* node) const {
  return PieceOn(node) != nullptr;
}

CTunnelEntity* CTunnelController::PieceOn(const CNodeModel* node) const {
  // Without this test, null would match a grid piece that has lost its node to another.
  if (!node) return nullptr;
  for (const auto& [id, p] : m_TunnelOnGrid)
    if (p->Model.CurrentNode() == node) return p;
  return nullptr;
}

void CTunnelController::HideAllTunnels() {
  for (const auto& [id, p] : m_TunnelOnGrid) p->SetAlpha(kFadedAlpha);
}

void CTunnelController::HideOtherTunnels(CTunnelEntity* piece) {
  for (const auto& [id, p] : m_TunnelOnGrid)
    if (p != piece) p->SetAlpha(kFadedAlpha);
}

void CTunnelController::ShowTunnels() {
  for (const auto& [id, p] : m_TunnelOnGrid) p->SetAlpha(1.0f);
}

void CTunnelController::GlowAndTransparent() {
  for (const auto& [id, p] : m_TunnelOnGrid) p->GlowAndTransparent();
}

void CTunnelController::OnBeginMovePiece(CTunnelEntity* piece) {
  (void)piece;
  if (auto* input = CControllerContainer::Peek<CInputController>()) input->Lock();
  CBoardGate::SetPiceMoving(true);
}

void CTunnelController::OnEndMovePiece(CTunnelEntity* piece) {
  if (auto* input = CControllerContainer::Peek<CInputController>()) input->UnLock();
  if (CNodeController* nodes = NodeController()) nodes->OnPieceMoveCompleted(piece);
  // Cleared last, so OnPieceMoveCompleted still runs with the moving flag set.
  CBoardGate::SetPiceMoving(false);
}

void CTunnelController::Retry() {
  for (const auto& [id, p] : m_TunnelOnGrid) p->Retry();
}

void CTunnelController::OnDraggingBlock(bool dragging) {
  CNodeController* nodes = NodeController();
  if (dragging) {
    HideAllTunnels();
    if (nodes) {
      nodes->EnableTrigger(true);
      nodes->HideNodeHasPiece();
    }
  } else {
    ShowTunnels();
    if (nodes) {
      nodes->ResetAllColor();
      nodes->EnableTrigger(false);
    }
  }
}

// The selection and both pointer collections are emptied before m_Pieces frees the pieces, so none
// of them is left dangling. Each piece's model clears its node's PieceOn as it dies. Subscribers
// must subscribe again afterwards, since the streams are replaced.
void CTunnelController::Dispose() {
  SelectedTunnel.SetValue(nullptr);
  for (auto& p : m_Pieces) p->DestroyObject(eObjectDestroyType::Normal);
  m_TunnelOnGrid.clear();
  m_TunnelTemp.clear();
  m_Pieces.clear();
  m_CurTunnlID = 0;
  m_InputHandler = nullptr;
  // Closing the streams ends every subscription; fresh ones keep a late caller harmless.
  m_OnPutedTunnel = std::make_unique<eng::Subject<CTunnelEntity*>>();
  m_OnRotatedTunnel = std::make_unique<eng::Subject<CTunnelEntity*>>();
  m_OnGetBack = std::make_unique<eng::Subject<CTunnelEntity*>>();
  m_OnSplashTunnel = std::make_unique<eng::Subject<CTunnelEntity*>>();
}

}  // namespace mossgrove
