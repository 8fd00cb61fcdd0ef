#pragma once
// The seven kinds of tutorial step. Each finds its targets from the row's ObjectNames and OjectTypes when it
// is entered, moves the overlay's hand in a loop that shows what to do, answers the controller's gate
// (CheckAction) for the one action it teaches, and asks the controller to finish the step when that action
// has happened. One instance of each kind per tutorial, made by CTutorialController::RegisterState and
// reused when the chain names the same kind again; Enter rebuilds everything a step holds.
//
// The animated kinds keep the phase of the hand's loop in `state`; every change of phase first clears
// `_DisposableState`, so the timers and per-frame work of a phase never outlive it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/board/eAction.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace mossgrove {

class CTutorialController;
class CTunnelEntity;

class CTutorialBaseState {
 public:
  CTutorialBaseState();
  virtual ~CTutorialBaseState();
  CTutorialBaseState(const CTutorialBaseState&) = delete;
  CTutorialBaseState& operator=(const CTutorialBaseState&) = delete;

  /// Forgets the controller and ends everything the step holds.
  virtual void Dispose();
  virtual void Enter() {}
  /// Ends every subscription made in Enter.
  virtual void Exit();
  virtual bool CheckAction(eAction action, eng::GameObject* obj) { return (void)action, (void)obj, true; }

 protected:
  CTutorialController* m_TutorialController = nullptr;
  eng::DisposableGroup m_Disposable;
};

/// The hand's loop phases of the animated kinds.
enum class eState { MouseDown = 0, MouseMove = 1, MouseUp = 2 };

/// Base of the kinds whose hand loops: the phase value and the phase's own group.
class CTutorialAnimatedState : public CTutorialBaseState {
 public:
  void Dispose() override;
  void Exit() override;
  eng::ReactiveProperty<eState> state{eState::MouseDown};

 protected:
  void BeginLoop();
  /// Clears the phase group, then enters `phase`.
  void SetPhase(eState phase);
  virtual void EnterPhase(eState phase) = 0;
  eng::DisposableGroup m_DisposableState;
};

/// Tap the target (a node, a piece, a button) or, on a row without objects, anywhere.
class CTutorialClick : public CTutorialBaseState {
 public:
  void Enter() override;
  void Exit() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;
  eng::GameObject* Object() const { return m_Object.get(); }

 private:
  eng::ObjectRef<eng::GameObject> m_Object;
  bool m_HasTarget = false;
};

/// Drag the named tray item onto the named node.
class CTutorialDragDrop : public CTutorialAnimatedState {
 public:
  void Enter() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;
  eng::GameObject* DragObject() const { return m_DragObject.get(); }
  eng::GameObject* DropObject() const { return m_DropObject.get(); }

 private:
  void EnterPhase(eState phase) override;
  eng::ObjectRef<eng::GameObject> m_DragObject;
  eng::ObjectRef<eng::GameObject> m_DropObject;
};

/// Shows an object through holes in the mask; OK (a tap anywhere) ends it.
class CTutorialIntroduce : public CTutorialBaseState {
 public:
  void Enter() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;
  eng::GameObject* obj() const { return m_obj.get(); }

 private:
  eng::ObjectRef<eng::GameObject> m_obj;
};

/// Hold a finger on the named piece until it is selected for taking back.
class CTutorialPress : public CTutorialAnimatedState {
 public:
  void Enter() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;

 private:
  void EnterPhase(eState phase) override;
  eng::ObjectRef<eng::GameObject> m_DragObject;
};

/// Turn the selected piece until it stands at one of the row's target angles.
class CTutorialRotateBlock : public CTutorialAnimatedState {
 public:
  void Enter() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;
  const std::vector<eng::Vec3>& targetAngle() const { return m_targetAngle; }

 private:
  void EnterPhase(eState phase) override;
  void OnRotated(CTunnelEntity* piece);
  CTunnelEntity* block = nullptr;
  eng::ObjectRef<eng::GameObject> m_blockObject;
  eng::Vec3 dir{0.0f};
  eng::Vec3 toPos{0.0f};
  std::vector<eng::Vec3> m_targetAngle;
};

/// Turn the board with one finger (or the mouse's left button).
class CTutorialRotateStageOneFinger : public CTutorialAnimatedState {
 public:
  void Enter() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;

 private:
  void EnterPhase(eState phase) override;
  eng::Vec3 fromPos{0.0f};
  eng::Vec3 toPos{0.0f};
};

/// Turn the board with two fingers: two hands circle a centre. On a device without a touch screen the
/// mouse's turn and its wheel's zoom are taught instead and either one ends the step.
class CTutorialRotateStageTwoFinger : public CTutorialAnimatedState {
 public:
  void Enter() override;
  void Exit() override;
  bool CheckAction(eAction action, eng::GameObject* obj) override;
  eng::GameObject* handClone() const { return m_handClone.get(); }
  eng::GameObject* root() const { return m_root.get(); }

 private:
  void EnterPhase(eState phase) override;
  void ResetHandsUpright();
  eng::ObjectRef<eng::GameObject> m_root;
  eng::ObjectRef<eng::GameObject> m_handClone;
  eng::ObjectRef<eng::Transform> m_lastParent;
  bool m_MouseOnly = false;
};

}  // namespace mossgrove
