#pragma once
// CBaseCameraHandler is the shared base of the board camera's two modes (normal and AR). The camera never
// moves: a handler turns the board root with one finger (tilt and spin about the node centre) and with
// two (a twist about the line of sight), and the normal handler also zooms by moving the AR game root
// along the line to the board centre. The gesture state and the once-per-frame step live here so the two
// modes cannot drift apart; each mode's Enter says which gestures it takes. Owned by CCameraController.
#include <memory>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "game/board/stTwoFinger.h"

namespace mossgrove {

class CCameraController;
class CInputController;
class CTunnelController;

class CBaseCameraHandler {
 public:
  /// Which gesture owns the board at the moment.
  enum class eStauts { None = 0, RotateOneFinger = 1, RotateTwoFinger = 2 };
  /// Screen-drag units per pixel and second of a one-finger drag.
  static constexpr float kOneFingerFactor = 20.0f;
  /// Degrees of board turn per screen-drag unit.
  static constexpr float kTurnFactor = 0.5f;
  /// Zoom factors: pinch accumulation and speed.
  static constexpr float kPinchFactor = -0.5f;
  static constexpr float kZoomSpeed = 3.0f;

  explicit CBaseCameraHandler(CCameraController* owner) : m_CameraController(owner) {}
  virtual ~CBaseCameraHandler();
  CBaseCameraHandler(const CBaseCameraHandler&) = delete;
  CBaseCameraHandler& operator=(const CBaseCameraHandler&) = delete;

  /// A new subscription group; takes the input and piece controllers from the registry.
  virtual void Init();
  virtual void Dispose();
  virtual void BackPreviousState() {}
  virtual void DoBeginMoveBall() {}
  virtual void DoEnd() {}
  virtual void ExitAll() {}
  virtual void LoadObjects() {}
  virtual void SetFocusPoint(eng::Vec3 point) { (void)point; }
  virtual void Enter() {}
  virtual void Exit() {}
  virtual void Retry() {}

  bool IsEntered() const { return m_Entered; }
  eStauts Status() const { return m_Status; }
  eng::Vec3 PendingTurn() const { return m_AddVector; }
  float PendingTwist() const { return m_AddAngle; }

 protected:
  /// Subscribes the gestures (the pinch only when `withZoom`) and the per-frame step; captures the centre.
  void EnterGestures(bool withZoom);
  /// Ends what EnterGestures subscribed and drops a pending one-finger turn.
  void ExitGestures();

  CCameraController* m_CameraController = nullptr;
  CInputController* m_InputController = nullptr;
  CTunnelController* m_PieceController = nullptr;
  std::unique_ptr<eng::DisposableGroup> m_Disposable;

  eStauts m_Status = eStauts::None;
  eng::Vec3 m_LastMousePos{0.0f};
  eng::Vec3 m_AddVector{0.0f};
  eng::Vec2 m_LastVectorRotate{0.0f};
  float m_AddAngle = 0.0f;
  bool bRotateOneFinger = false;
  bool bRotateTwoFinger = false;
  /// Zoom waiting to be applied (the normal mode only).
  float m_DeltaPinch = 0.0f;
  eng::Vec3 m_Center{0.0f};

 private:
  void OnDown(eng::Vec3 p);
  void OnMove(eng::Vec3 p);
  void OnUp(eng::Vec3 p);
  void On2Down(const stTwoFinger& f);
  void On2Move(const stTwoFinger& f);
  void On2Up(const stTwoFinger& f);
  void Twist(eng::Vec2 from, eng::Vec2 to);
  void OnPinch(float v);
  void Step(bool withZoom);
  void Recentre();

  bool m_Entered = false;
};

}  // namespace mossgrove
