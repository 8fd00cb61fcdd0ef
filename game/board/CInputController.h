#pragma once
// CInputController turns the frame's raw touches (or, on a desktop, the mouse) into the few event streams
// the game listens to: one-finger down, move, stationary and up; two-finger down, move and up; pinch; and
// two-finger swipe. It decides nothing about pieces or the camera: it sorts touches by count and phase,
// leaves out touches over the user interface, and can be locked while a piece slides. The piece actions,
// the board camera and the home cube subscribe to it. Positions are screen pixels, origin bottom left,
// z = 0.
//
// It lives in the controller registry (CControllerContainer::Get<CInputController>()); its recognisers run
// once per frame, after the behaviours' Update, from construction until Dispose. Each stream is made the
// first time someone asks for it; raising on a stream nobody asked for does nothing.
//
// Which recognisers run: the touch recognisers whenever the device has reported a touch screen, and the
// mouse recogniser whenever a mouse is present (the desktop). Mouse events that the system makes up from
// touches never reach the input frame, so one finger never counts twice.
#include <memory>

#include "engine/core/Math.h"
#include "engine/input/InputFrame.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/board/stTwoFinger.h"
#include "game/core/IController.h"

namespace mossgrove {

class CInputController : public IController {
 public:
  CInputController();
  ~CInputController() override;
  CInputController(const CInputController&) = delete;
  CInputController& operator=(const CInputController&) = delete;

  eng::Observable<eng::Vec3> OnMouseDownAsObservable();
  eng::Observable<eng::Vec3> OnMouseMoveAsObservable();
  eng::Observable<eng::Vec3> OnMouseUpAsObservable();
  eng::Observable<eng::Vec3> OnMouseStationaryAsObservable();
  eng::Observable<stTwoFinger> On2MouseDownAsObservable();
  eng::Observable<stTwoFinger> On2MouseMoveAsObservable();
  eng::Observable<stTwoFinger> On2MouseUpAsObservable();
  /// Positive while the fingers close, negative while they spread (scaled by the frame time).
  eng::Observable<float> OnPinchZoom();
  /// How far the midpoint of the two fingers moved this frame.
  eng::Observable<eng::Vec3> OnSwipeBy2Finger();

  /// While locked, the one- and two-finger events stop; pinch and swipe still arrive (and the mouse's up).
  void Lock() { m_IsLocked = true; }
  void UnLock() { m_IsLocked = false; }
  bool IsLocked() const { return m_IsLocked; }
  /// Whether touches over the user interface are left out (true at start; the home scene clears it).
  void SetCheckOverUI(bool b) { m_CheckUI = b; }
  /// False when the UI check is off; otherwise whether the UI event system has pointer `id` over one of
  /// its elements (finger id, or eng::Input::kMousePointerId for the mouse).
  bool IsMouseOverUI(int id) const;

  void LoadObjects() override {}
  /// Ends the per-frame recognisers and closes the one-finger streams and the pinch stream.
  void Dispose() override;

  // The recognisers over one frame of plain input data (what the per-frame step runs; tests call them
  // with scripted frames).
  void RunTouchRecognisers(const eng::InputFrame& frame);
  void RunMouseRecogniser(const eng::InputFrame& frame);

 private:
  void Tick();
  void RunOneFinger(const eng::InputFrame& frame);
  void RunTwoFinger(const eng::InputFrame& frame);
  void RunPinchAndSwipe(const eng::InputFrame& frame);
  template <class T>
  static eng::Observable<T> Stream(std::unique_ptr<eng::Subject<T>>& s);
  template <class T>
  static void Raise(const std::unique_ptr<eng::Subject<T>>& s, const T& value);

  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnMouseDown;
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnMouseMove;
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnMouseUp;
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnMouseStationary;
  std::unique_ptr<eng::Subject<stTwoFinger>> m_On2MouseDown;
  std::unique_ptr<eng::Subject<stTwoFinger>> m_On2MouseMove;
  std::unique_ptr<eng::Subject<stTwoFinger>> m_On2MouseUp;
  std::unique_ptr<eng::Subject<float>> m_OnPinchZoom;
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnSwipeBy2Finger;
  bool m_IsLocked = false;
  bool m_CheckUI = true;
  eng::DisposableGroup m_Disposable;

  // Mouse recogniser state: between a raised down and the left button's release, and the right-drag anchor.
  bool m_MouseDragging = false;
  eng::Vec3 m_RightAnchor{0.0f};
};

}  // namespace mossgrove
