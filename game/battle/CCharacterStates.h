#pragma once
// The ball's states, switched by CCharacterStateController. Each keeps its timers and per-frame
// subscriptions in its own group, cleared when the state is left, so nothing of a left state runs on.
// Idle and Die add nothing; Move runs the ball along its route: one step per node of 0.5 s of game time
// whatever its length (a linear move advanced in the fixed step, the ball turned to face its way), the
// body spinning about its x axis at 400 degrees a second, and the rolling sound started again every
// 4.048 s. When the last step ends without the apple having been touched, the run has failed.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"

namespace mossgrove {

class CCharacterEntity;
class CCharacterStateController;

class CCharacterBaseState {
 public:
  CCharacterBaseState(CCharacterStateController* controller, CCharacterEntity* character)
      : m_Controller(controller), m_Character(character) {}
  virtual ~CCharacterBaseState() = default;
  CCharacterBaseState(const CCharacterBaseState&) = delete;
  CCharacterBaseState& operator=(const CCharacterBaseState&) = delete;

  virtual void Dispose() { m_Disposable.Dispose(); }
  virtual void Enter() {}
  virtual void Exit() { m_Disposable.Clear(); }

 protected:
  CCharacterStateController* m_Controller;
  CCharacterEntity* m_Character;
  eng::DisposableGroup m_Disposable;
};

class CCharacterIdleState : public CCharacterBaseState {
 public:
  using CCharacterBaseState::CCharacterBaseState;
};

class CCharacterDieState : public CCharacterBaseState {
 public:
  using CCharacterBaseState::CCharacterBaseState;
};

class CCharacterMoveState : public CCharacterBaseState {
 public:
  /// Game seconds per step, spin speed in degrees per second, and the rolling sound's length.
  static constexpr float kStepSeconds = 0.5f;
  static constexpr float kSpinSpeed = 400.0f;
  static constexpr double kRollingSoundSeconds = 4.048;

  using CCharacterBaseState::CCharacterBaseState;

  void Enter() override;
  void Exit() override;
  /// The ball, held in a warp entrance, comes out at the route's next node, `exit`, and runs on from there
  /// at once. A route whose next node is not `exit` disagrees with the warp: the run fails.
  void WarpTo(eng::Transform* exit);

  /// The route's node objects, as taken from the ball when the run began.
  std::vector<eng::ObjectRef<eng::Transform>> path;
  eng::ObjectRef<eng::Transform> child;
  float angle = 0.0f;
  int index = 0;

 private:
  void Step();
  void Spin();

  eng::Vec3 m_direction{0.0f};
  double m_LastRollingSound = -1.0;
};

}  // namespace mossgrove
