#pragma once
// CCharacterStateController switches the ball between its three states (Idle, Move, Die). Made with the
// ball (CCharacterEntity), which owns it: it creates the three states in that order and enters Idle. A
// change runs Exit of the current state and then Enter of the new one; re-entering the current state is
// allowed. Main thread only.
#include <map>
#include <memory>

#include "game/battle/eCharacterState.h"

namespace mossgrove {

class CCharacterBaseState;
class CCharacterEntity;

class CCharacterStateController {
 public:
  explicit CCharacterStateController(CCharacterEntity* character);
  ~CCharacterStateController();
  CCharacterStateController(const CCharacterStateController&) = delete;
  CCharacterStateController& operator=(const CCharacterStateController&) = delete;

  void ChangeState(eCharacterState state);
  eCharacterState CurState() const { return m_CurState; }
  CCharacterBaseState* GetState(eCharacterState state) const;
  /// Disposes every state; later changes do nothing.
  void Dispose();

 private:
  std::map<eCharacterState, std::unique_ptr<CCharacterBaseState>> m_States;
  eCharacterState m_CurState = eCharacterState::Idle;
};

}  // namespace mossgrove
