#pragma once
// CTutorialController runs a tutorial course's script: a chain of rows of the tutorial table, each row one
// step that says what the player must do next. While a step runs it is the gate every player action is put
// to (CheckAction): the running step kind allows only what it teaches. A step that has seen its action
// asks FinishStep; 0.2 s later (every action refused meanwhile) the next row starts, and after the row
// whose NextID is 0 everything is allowed again. One of the game scene's controllers, in the controller
// registry; the game scene's loading job makes it and installs it as the board's gate, so it exists on
// every course and, without a running tutorial, allows every action. Main thread only.
#include <map>
#include <memory>

#include "engine/rx/Disposable.h"
#include "game/board/eAction.h"
#include "game/core/IController.h"
#include "game/data/TableEnums.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

namespace CSV {
class CSVTutorial;
}
class CTutorialBaseState;
class CTutorialVM;

class CTutorialController : public IController {
 public:
  CTutorialController();
  ~CTutorialController() override;

  /// Starts the chain at row `ID`: fetches the overlay ("Panel_Tutorial") if it has none, makes the step
  /// kinds anew, shows the row and enters its kind. An id that is not in the table is logged and leaves
  /// the tutorial not begun (every action allowed).
  void BeginTutorial(uint32_t ID);
  /// The step kinds, one new instance each; no step runs afterwards.
  void RegisterState();
  /// Leaves the running kind and enters `state` (none for None).
  void ChangeState(eTutorialState state);
  /// Called by the running kind when its action has happened: the next row starts 0.2 s later.
  void FinishStep();
  /// May this action go on (about `obj`, or none)? Refused during a step change; allowed before a tutorial
  /// has begun and after its chain has ended; otherwise the running kind decides.
  bool CheckAction(eAction action, eng::GameObject* obj) const;

  void LoadObjects() override {}
  void Dispose() override;

  eTutorialState CurState() const { return m_CurState; }
  const CSV::CSVTutorial* TutorialStep() const { return m_TutorialStep.get(); }
  CTutorialVM* TutorialVM() const { return m_TutorialVM; }
  bool IsChanging() const { return m_IsChanging; }
  /// The running kind, or null.
  CTutorialBaseState* Current() const;

  /// The first row of the chain a player on this device is taught: the course's own row on a touch
  /// screen; on a device without one the mouse chain's first row (`tutorialId` + kMouseChain) when the
  /// table has it, so the board-turning steps name the mouse's gestures. Anything else: `tutorialId`.
  static uint32_t FirstRowFor(uint32_t tutorialId, bool touchScreen);
  static constexpr uint32_t kMouseChain = 1000;

 private:
  std::map<eTutorialState, std::unique_ptr<CTutorialBaseState>> m_States;
  eTutorialState m_CurState = eTutorialState::None;
  std::shared_ptr<const CSV::CSVTutorial> m_TutorialStep;
  CTutorialVM* m_TutorialVM = nullptr;
  bool m_IsChanging = false;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
