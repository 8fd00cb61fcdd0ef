/*
 * Holds the ball's states in a map and runs Exit and Enter around each change; an emptied map
 * marks the controller as disposed.
 */
#include "game/battle/CCharacterStateController.h"

#include "game/battle/CCharacterStates.h"

namespace mossgrove {

CCharacterStateController::CCharacterStateController(CCharacterEntity* character) {
  m_States[eCharacterState::Idle] = std::make_unique<CCharacterIdleState>(this, character);
  m_States[eCharacterState::Move] = std::make_unique<CCharacterMoveState>(this, character);
  m_States[eCharacterState::Die] = std::make_unique<CCharacterDieState>(this, character);
  m_CurState = eCharacterState::Idle;
  m_States[m_CurState]->Enter();
}

CCharacterStateController::~CCharacterStateController() {
  Dispose();
}

void CCharacterStateController::ChangeState(eCharacterState state) {
  auto next = m_States.find(state);
  if (next == m_States.end()) return;  // disposed
  if (auto cur = m_States.find(m_CurState); cur != m_States.end()) cur->second->Exit();
  // Set before Enter, which may change the state itself: with no route, Move's Enter leads to Lose
  // and a nested change to Die, and Die stays current when the outer call returns.
  m_CurState = state;
  next->second->Enter();
}

CCharacterBaseState* CCharacterStateController::GetState(eCharacterState state) const {
  auto it = m_States.find(state);
  return it == m_States.end() ? nullptr : it->second.get();
}

void CCharacterStateController::Dispose() {
  for (auto& [state, object] : m_States) object->Dispose();
  // m_CurState keeps its last value, so CurState still answers afterwards.
  m_States.clear();
}

}  // namespace mossgrove
