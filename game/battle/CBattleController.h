#pragma once
// CBattleController runs one battle, one attempt at the current course in the game scene. It takes the
// board's, the display mode's and the effects' controllers from the registry, owns the piece-action
// handler, and holds the battle's state machine of twelve states (eBattleState): from the ready-go count
// through the puzzle and the ball's run to the clear screen, or through the explosion to the lose screen,
// and back to the puzzle on a retry. The game-scene loading job gets it from the registry, calls
// LoadObjects when the scene is built and Begin 0.2 s later, and removes it from the registry (Dispose)
// when the scene is left. Main thread only.
//
// A state change runs Exit of the state being left, then Enter of the new one, with no guard: changing to
// the current state leaves and re-enters it, and an Enter may itself change state (the nested change
// runs to the end inside the outer Enter).
#include <map>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/battle/eBattleState.h"
#include "game/core/IController.h"

namespace mossgrove {

class CApplelEntity;
class CBaseBattleState;
class CBattleModel;
class CCameraController;
class CEffectController;
class CGameController;
class CInputController;
class CInputHandler;
class CMapController;
class CTunnelExplosionController;

class CBattleController : public IController {
 public:
  CBattleController();
  ~CBattleController() override;
  CBattleController(const CBattleController&) = delete;
  CBattleController& operator=(const CBattleController&) = delete;

  /// Loads the board (nodes, pieces, ball, camera, apple), the input, the effects, the display mode's
  /// controller and the explosion's, in that order.
  void LoadObjects() override;
  /// The battle begins: the camera takes the node centre, the states are made and Begin is entered.
  void Begin();
  /// A new state map with one object per state, CurBattleState = Begin, then Begin's Enter (no Exit
  /// runs first).
  void RegisterState();
  /// Exit of the current state, CurBattleState = state, Enter of `state`. Before RegisterState it only
  /// logs.
  void ChangeState(eBattleState state);
  /// Another try after a watched reward video: the Retry state (which goes on to Puzzle), then the
  /// explosion's fragments are removed and the placed pieces shown again.
  void Retry();
  /// Disposes the states, then removes the board's, input, effect, display-mode, tutorial and explosion
  /// controllers from the registry, the piece-action handler and the battle model.
  void Dispose() override;

  CBattleModel* BattleModel() const { return m_BattleModel; }
  CInputController* InputController() const { return m_InputController; }
  CMapController* MapController() const { return m_MapController; }
  CGameController* GameController() const { return m_GameController; }
  CInputHandler* InputHandler() const { return m_InputHandler.get(); }
  CEffectController* EffectController() const { return m_EffectController; }
  CTunnelExplosionController* TunnelExplosionController() const { return m_TunnelExplosionController; }
  eBattleState CurBattleState() const { return m_CurBattleState; }
  /// True once RegisterState has made the states (and until Dispose).
  bool HasStates() const { return !m_BattleStates.empty(); }
  /// The state object registered for `state`, or null.
  CBaseBattleState* GetState(eBattleState state) const;

  /// Raised with each state just before its Enter runs (nested changes in their own order).
  eng::Observable<eBattleState> OnEnterState() const { return m_OnEnterState->AsObservable(); }

 private:
  void LoadBallAndApple();
  void InstallBoardGate();

  std::map<eBattleState, std::unique_ptr<CBaseBattleState>> m_BattleStates;
  eBattleState m_CurBattleState = eBattleState::Begin;
  CBattleModel* m_BattleModel = nullptr;
  CEffectController* m_EffectController = nullptr;
  CInputController* m_InputController = nullptr;
  CMapController* m_MapController = nullptr;
  /// The camera that looks at the board: made with the battle, loaded after the board.
  CCameraController* m_CameraController = nullptr;
  CGameController* m_GameController = nullptr;
  CTunnelExplosionController* m_TunnelExplosionController = nullptr;
  std::unique_ptr<CInputHandler> m_InputHandler;
  /// The apple, when the map controller does not hold one of its own.
  std::unique_ptr<CApplelEntity> m_Apple;
  std::unique_ptr<eng::Subject<eBattleState>> m_OnEnterState;
  bool m_Disposed = false;
};

}  // namespace mossgrove
