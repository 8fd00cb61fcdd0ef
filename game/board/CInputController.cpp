#include "game/board/CInputController.h"

#include "engine/input/Input.h"
#include "engine/rx/Rx.h"

namespace mossgrove {

namespace {
eng::Vec3 At(eng::Vec2 p) {
  return eng::Vec3(p.x, p.y, 0.0f);
}
float Distance(eng::Vec2 a, eng::Vec2 b) {
  return glm::length(b - a);
}
}  // namespace

CInputController::CInputController() {
  m_CheckUI = true;
  eng::rx::EveryUpdate().Subscribe([this](long) { Tick(); }, m_Disposable);
}

CInputController::~CInputController() {
  Dispose();
}

template <class T>
eng::Observable<T> CInputController::Stream(std::unique_ptr<eng::Subject<T>>& s) {
  if (!s) s = std::make_unique<eng::Subject<T>>();
  return s->AsObservable();
}

template <class T>
void CInputController::Raise(const std::unique_ptr<eng::Subject<T>>& s, const T& value) {
  if (s) s->OnNext(value);
}

eng::Observable<eng::Vec3> CInputController::OnMouseDownAsObservable() {
  return Stream(m_OnMouseDown);
}
eng::Observable<eng::Vec3> CInputController::OnMouseMoveAsObservable() {
  return Stream(m_OnMouseMove);
}
eng::Observable<eng::Vec3> CInputController::OnMouseUpAsObservable() {
  return Stream(m_OnMouseUp);
}
eng::Observable<eng::Vec3> CInputController::OnMouseStationaryAsObservable() {
  return Stream(m_OnMouseStationary);
}
eng::Observable<stTwoFinger> CInputController::On2MouseDownAsObservable() {
  return Stream(m_On2MouseDown);
}
eng::Observable<stTwoFinger> CInputController::On2MouseMoveAsObservable() {
  return Stream(m_On2MouseMove);
}
eng::Observable<stTwoFinger> CInputController::On2MouseUpAsObservable() {
  return Stream(m_On2MouseUp);
}
eng::Observable<float> CInputController::OnPinchZoom() {
  return Stream(m_OnPinchZoom);
}
eng::Observable<eng::Vec3> CInputController::OnSwipeBy2Finger() {
  return Stream(m_OnSwipeBy2Finger);
}

bool CInputController::IsMouseOverUI(int id) const {
  if (!m_CheckUI) return false;
  return eng::Input::IsPointerOverUI(id);
}

void CInputController::Dispose() {
  m_Disposable.Dispose();
  // Dropping a subject ends every subscription to it.
  m_OnMouseDown.reset();
  m_OnMouseMove.reset();
  m_OnMouseUp.reset();
  m_OnMouseStationary.reset();
  m_OnPinchZoom.reset();
}

void CInputController::Tick() {
  const eng::InputFrame& frame = eng::Input::frame();
  if (eng::Input::touchSupported()) RunTouchRecognisers(frame);
  if (eng::Input::mousePresent()) RunMouseRecogniser(frame);
}

void CInputController::RunTouchRecognisers(const eng::InputFrame& frame) {
  RunOneFinger(frame);
  RunTwoFinger(frame);
  RunPinchAndSwipe(frame);
}

// Every test is made anew each frame: a finger that began over the UI and moves onto the board raises
// moves and its up there, but never a down.
void CInputController::RunOneFinger(const eng::InputFrame& frame) {
  if (m_IsLocked || frame.touches.size() != 1) return;
  const eng::Touch& t = frame.touches[0];
  if (IsMouseOverUI(t.fingerId)) return;
  switch (t.phase) {
    case eng::TouchPhase::Began:
      Raise(m_OnMouseDown, At(t.position));
      break;
    case eng::TouchPhase::Moved:
      Raise(m_OnMouseMove, At(t.position));
      break;
    case eng::TouchPhase::Stationary:
      Raise(m_OnMouseStationary, At(t.position));
      break;
    case eng::TouchPhase::Ended:
      Raise(m_OnMouseUp, At(t.position));
      break;
    case eng::TouchPhase::Canceled:
      break;
  }
}

// The first touch's phase decides; a second finger landing while the first rests raises nothing, so a
// late second finger starts the stream with moves.
void CInputController::RunTwoFinger(const eng::InputFrame& frame) {
  if (m_IsLocked || frame.touches.size() != 2) return;
  const eng::Touch& first = frame.touches[0];
  if (IsMouseOverUI(first.fingerId)) return;
  const stTwoFinger both(first.position, frame.touches[1].position);
  switch (first.phase) {
    case eng::TouchPhase::Began:
      Raise(m_On2MouseDown, both);
      break;
    case eng::TouchPhase::Ended:
      Raise(m_On2MouseUp, both);
      break;
    case eng::TouchPhase::Moved:
      Raise(m_On2MouseMove, both);
      break;
    default:
      break;
  }
}

// Locked or not, and wherever the fingers are: the camera zoom and pan keep working during a slide.
void CInputController::RunPinchAndSwipe(const eng::InputFrame& frame) {
  if (frame.touches.size() != 2) return;
  const eng::Touch& a = frame.touches[0];
  const eng::Touch& b = frame.touches[1];
  const eng::Vec2 prevA = a.position - a.deltaPosition;
  const eng::Vec2 prevB = b.position - b.deltaPosition;
  const float pinch = (Distance(prevA, prevB) - Distance(a.position, b.position)) * frame.deltaTime;
  Raise(m_OnPinchZoom, pinch);
  const eng::Vec2 swipe = (a.position + b.position) * 0.5f - (prevA + prevB) * 0.5f;
  Raise(m_OnSwipeBy2Finger, At(swipe));
}

void CInputController::RunMouseRecogniser(const eng::InputFrame& frame) {
  const eng::MouseState& m = frame.mouse;
  const eng::Vec3 pos = At(m.position);
  const bool overUi = IsMouseOverUI(eng::Input::kMousePointerId);
  if (!m_IsLocked && m.pressed[0] && !overUi) {
    m_MouseDragging = true;
    Raise(m_OnMouseDown, pos);
  }
  if (m.released[0]) {
    // The drag ends with the button, wherever it is let go; only the up itself is left out over the UI.
    m_MouseDragging = false;
    if (!overUi) Raise(m_OnMouseUp, pos);
  }
  if (!m_IsLocked && m.held[0] && !overUi) Raise(m_OnMouseStationary, pos);
  if (m_MouseDragging) Raise(m_OnMouseMove, pos);
  if (!m_IsLocked) {
    if (m.scroll > 0)
      Raise(m_OnPinchZoom, -30.0f * frame.deltaTime);
    else if (m.scroll < 0)
      Raise(m_OnPinchZoom, 30.0f * frame.deltaTime);
    if (m.pressed[1]) m_RightAnchor = pos;
    if (m.held[1]) {
      Raise(m_OnSwipeBy2Finger, pos - m_RightAnchor);
      m_RightAnchor = pos;
    }
  }
}

}  // namespace mossgrove
