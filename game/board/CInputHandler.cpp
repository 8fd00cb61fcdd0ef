/*
 * Tells drags, presses and taps apart by measuring each later event against the time and position
 * stored by OnDown. The selection itself lives in the piece controller; m_ActionType holds the
 * mode, and while it is Delete, drags and further presses are ignored. The constructor subscribes
 * to the input streams and attaches this handler to the piece controller, and Dispose undoes both.
 */
#include "game/board/CInputHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "game/board/CBoardGate.h"
#include "game/board/CInputController.h"
#include "game/board/CNodeActor.h"
#include "game/board/CNodeController.h"
#include "game/board/CPieceActor.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/LayerName.h"
#include "game/util/UtilityRaycast.h"

namespace mossgrove {
namespace {

float Now() {
  return static_cast<float>(eng::Time::time());
}
float Distance(eng::Vec3 a, eng::Vec3 b) {
  return glm::length(a - b);
}
// End pieces can be neither selected by a tap nor pressed for deletion. A piece without data does
// not count as one.
bool IsEnd(const CTunnelEntity* piece) {
  return piece->Model.Data && piece->Model.Data->PieceType == ePieceType::End;
}

}  // namespace

CInputHandler::CInputHandler()
    : m_InputController(CControllerContainer::Get<CInputController>()),
      m_PieceController(CControllerContainer::Get<CTunnelController>()),
      m_NodeController(CControllerContainer::Get<CNodeController>()),
      m_OnPressedBlock(std::make_unique<eng::Subject<eng::Unit>>()) {
  m_InputController->OnMouseDownAsObservable().Subscribe([this](const eng::Vec3& p) { OnDown(p); },
                                                         m_Disposable);
  m_InputController->OnMouseMoveAsObservable().Subscribe([this](const eng::Vec3& p) { OnMove(p); },
                                                         m_Disposable);
  m_InputController->OnMouseUpAsObservable().Subscribe([this](const eng::Vec3& p) { OnUp(p); }, m_Disposable);
  m_InputController->OnMouseStationaryAsObservable().Subscribe(
      [this](const eng::Vec3& p) { OnStationary(p); }, m_Disposable);
  Pieces()->AttachInputHandler(this);
  m_ActionType = ActionType::None;
}

CInputHandler::~CInputHandler() {
  Dispose();
}

// Looked up at each use: the board's controllers may be destroyed before the battle lets go of this
// handler, and an event arriving in between must find nothing rather than freed memory.
CTunnelController* CInputHandler::Pieces() const {
  return CControllerContainer::Peek<CTunnelController>();
}
CNodeController* CInputHandler::Nodes() const {
  return CControllerContainer::Peek<CNodeController>();
}

eng::Observable<eng::Unit> CInputHandler::OnPressedBlock() const {
  return m_OnPressedBlock->AsObservable();
}

void CInputHandler::Dispose() {
  // The subscriptions go first because their callbacks capture this handler.
  m_Disposable.Dispose();
  // The piece controller may already be gone with the board; only detach from the one still registered.
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>();
      pieces && pieces->InputHandler() == this)
    pieces->AttachInputHandler(nullptr);
  m_PieceController = nullptr;
  m_NodeController = nullptr;
  m_InputController = nullptr;
  // A fresh subject instead of null drops the old subscribers yet keeps OnPressedBlock callable
  // after Dispose.
  m_OnPressedBlock = std::make_unique<eng::Subject<eng::Unit>>();
}

void CInputHandler::OnDown(eng::Vec3 p) {
  m_LastTimeMouseDown = Now();
  m_PosMouseDown = p;
  m_LastPos = p;
  firstRotate = true;
}

void CInputHandler::OnMove(eng::Vec3 p) {
  if (m_ActionType == ActionType::Delete || !CBoardGate::CheckAction(eAction::RotateBlock, nullptr)) return;
  // Until the delay has passed, m_LastPos stays at the down position, so the first accepted move
  // carries the whole travel since the down.
  if (firstRotate) {
    if (Now() - m_LastTimeMouseDown < kFirstMoveDelay) return;
    firstRotate = false;
  }
  CTunnelEntity* selected = Pieces() ? Pieces()->SelectedTunnel.Value() : nullptr;
  if (!selected) return;
  const eng::Vec3 offset = p - m_LastPos;
  if (glm::length(offset) > kMoveStep) {
    selected->Rotate(offset);
    bRotate = true;
  }
  // Advances even when the step was too small to turn the piece, so small steps are not summed:
  // two moves of 0.5 pixels turn nothing.
  m_LastPos = p;
}

void CInputHandler::OnStationary(eng::Vec3 p) {
  if (!(Now() - m_LastTimeMouseDown > kPressTime) || !(Distance(p, m_PosMouseDown) < kTapRadius) ||
      m_ActionType == ActionType::Delete || !Pieces())
    return;
  eng::GameObject* hit = UtilityRaycast::GetRayCastObject(p, eng::Layers::GetMask({LayerName::Piece}));
  // A press needs an empty selection. Since it makes a selection itself, the stationary events
  // that follow in the same hold do not fire it again.
  if (!hit || Pieces()->SelectedTunnel.Value()) return;
  auto* actor = hit->GetComponent<CPieceActor>();
  CTunnelEntity* piece = actor ? actor->Entity : nullptr;
  if (!piece || !CBoardGate::CheckAction(eAction::Press, hit) || IsEnd(piece)) return;
  Pieces()->SetSelectedTunnel(piece, false);
  m_ActionType = ActionType::Delete;
  CBoardGate::ShowDeleteButton(p, true);
  m_OnPressedBlock->OnNext(eng::Unit{});
}

void CInputHandler::OnUp(eng::Vec3 p) {
  if (!Pieces() || !Nodes()) return;
  CTunnelEntity* selected = Pieces()->SelectedTunnel.Value();
  // Done before the tap test, because a turn must be settled however long or far the drag went.
  if (selected && bRotate) selected->FixRotate(true);
  bRotate = false;

  // An up after 0.2 s and 10 pixels is a tap. One after 0.4 s is not, and as a press needs more
  // than 0.5 s, that hold does nothing. The up that ends a long press is no tap either, so the
  // delete button stays when the finger lifts.
  const bool tap = Now() - m_LastTimeMouseDown < kTapTime && Distance(p, m_PosMouseDown) < kTapRadius;
  if (!tap || !CBoardGate::IsPuzzle()) return;

  if (m_ActionType != ActionType::Delete) {
    eng::GameObject* pieceHit = UtilityRaycast::GetRayCastObject(p, eng::Layers::GetMask({LayerName::Piece}));
    eng::GameObject* nodeHit = UtilityRaycast::GetRayCastObject(p, eng::Layers::GetMask({LayerName::Node}));
    if (!pieceHit && !nodeHit) {
      const bool tutorial = CStageCourseModel::IsTutorialCourse();
      // In a tutorial course a tap on empty space keeps the selection.
      if (!tutorial) Pieces()->SetSelectedTunnel(nullptr, true);
      return;
    }
    // With a piece already selected, a hit on another piece is passed over and only the node hit
    // counts, so tapping a second piece does not switch the selection.
    if (pieceHit && !selected) {
      auto* actor = pieceHit->GetComponent<CPieceActor>();
      CTunnelEntity* piece = actor ? actor->Entity : nullptr;
      if (piece && CBoardGate::CheckAction(eAction::ClickObject, pieceHit) && !IsEnd(piece))
        Pieces()->SetSelectedTunnel(piece, true);
      return;
    }
    if (nodeHit && selected) {
      auto* actor = nodeHit->GetComponent<CNodeActor>();
      CNodeEntity* node = actor ? actor->Entity : nullptr;
      if (node && CBoardGate::CheckAction(eAction::ClickObject, nodeHit) &&
          Nodes()->IsNodeConnect(selected->Model.CurrentNode(), &node->Model)) {
        // Read before MoveTunnel, so the highlight is cleared around the node the piece started
        // from even if the move changes CurrentNode.
        CNodeModel* from = selected->Model.CurrentNode();
        Pieces()->MoveTunnel(&node->Model);
        Nodes()->HighlightNeighbour(from, false);
        m_ActionType = ActionType::Move;
      }
    }
    return;
  }
  // In Delete mode a tap anywhere cancels, without a raycast, once the gate allows it.
  if (CBoardGate::CheckAction(eAction::ClickObject, nullptr)) {
    Pieces()->SetSelectedTunnel(nullptr, true);
    m_ActionType = ActionType::None;
    CBoardGate::ShowDeleteButton(p, false);
  }
}

}  // namespace mossgrove
