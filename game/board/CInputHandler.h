#pragma once
// CInputHandler turns the one-finger events of the touch recogniser into the player's actions on pieces:
// a quick tap selects a piece or sends the selected piece to a tapped move target, a drag with a piece
// selected turns it, a long press on a piece selects it for deletion (the HUD's delete button appears at
// the finger), and a tap elsewhere cancels. Every action first goes through the tutorial's gate. Made and
// owned by the battle controller (its `InputHandler`), for as long as the battle lives.
#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace mossgrove {

class CInputController;
class CNodeController;
class CTunnelController;

class CInputHandler {
 public:
  enum class ActionType { None = 0, Move = 1, Rotate = 2, Delete = 3 };

  /// Moves within this many seconds after a down are ignored.
  static constexpr float kFirstMoveDelay = 0.05f;
  /// A move turns the selected piece only when it is more than this many pixels from the last move.
  static constexpr float kMoveStep = 0.7f;
  /// A resting finger becomes a press after more than this many seconds.
  static constexpr float kPressTime = 0.5f;
  /// An up is a tap only when it comes less than this many seconds after the down.
  static constexpr float kTapTime = 0.3f;
  /// Taps and presses must stay less than this many pixels from the down.
  static constexpr float kTapRadius = 30.0f;

  CInputHandler();
  ~CInputHandler();
  CInputHandler(const CInputHandler&) = delete;
  CInputHandler& operator=(const CInputHandler&) = delete;

  /// A long press selected a piece for deletion.
  eng::Observable<eng::Unit> OnPressedBlock() const;
  void ChangeState(ActionType type) { m_ActionType = type; }
  void ResetState() { m_ActionType = ActionType::None; }
  ActionType CurrentAction() const { return m_ActionType; }
  void Dispose();

 private:
  void OnDown(eng::Vec3 p);
  void OnMove(eng::Vec3 p);
  void OnStationary(eng::Vec3 p);
  void OnUp(eng::Vec3 p);
  CTunnelController* Pieces() const;
  CNodeController* Nodes() const;

  CInputController* m_InputController = nullptr;
  CTunnelController* m_PieceController = nullptr;
  CNodeController* m_NodeController = nullptr;
  float m_LastTimeMouseDown = -1000.0f;
  eng::Vec3 m_PosMouseDown{0.0f};
  eng::Vec3 m_LastPos{0.0f};
  ActionType m_ActionType = ActionType::None;
  bool firstRotate = false;
  bool bRotate = false;
  std::unique_ptr<eng::Subject<eng::Unit>> m_OnPressedBlock;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
