/*
 * Turns a queue of input events into one frame's snapshot of touches, mouse and keys. Push only
 * appends; BeginFrame drops finished fingers, clears the per-frame flags, applies the queue in
 * arrival order and then copies the lasting state (finger tracks, held buttons and keys) into the
 * frame that the getters read. All of it lives in the single object behind detail::State(), so a
 * touch pushed now shows in the getters only after the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/detail/InputState.h"

namespace eng {

namespace detail {
InputState& State() {
  static InputState state;
  return state;
}
}  // namespace detail

namespace {

using detail::FingerTrack;
using detail::InputState;

// Tracks that are ending are skipped, so a new touch may reuse their id. Down, up, down with id 0
// inside one frame gives two tracks: the first keeps endNextFrame, the second begins afresh.
FingerTrack* FindFinger(InputState& s, int id) {
  for (auto& f : s.fingers)
    if (f.id == id && !f.ended && !f.cancelled && !f.endNextFrame) return &f;
  return nullptr;
}

void ApplyTouch(InputState& s, const InputEvent& e) {
  s.touchSupported = true;
  FingerTrack* f = FindFinger(s, e.id);
  switch (e.type) {
    case InputEvent::Type::TouchDown:
    case InputEvent::Type::TouchMove:
      if (!f) {
        // A move of a finger never seen going down (its down was lost) begins it here.
        FingerTrack t;
        t.id = e.id;
        t.position = t.lastFramePosition = e.position;
        t.began = true;
        s.fingers.push_back(t);
      } else {
        f->position = e.position;
      }
      break;
    case InputEvent::Type::TouchUp:
      if (!f) break;
      f->position = e.position;
      // A track shows one phase per frame. If it began in this frame, the end has to wait: frame N
      // reports Began, frame N+1 reports Ended.
      if (f->began)
        f->endNextFrame = true;
      else
        f->ended = true;
      break;
    case InputEvent::Type::TouchCancel:
      if (!f) break;
      if (f->began) {
        // Began and was taken away within one frame: nothing to report.
        s.fingers.erase(s.fingers.begin() + (f - s.fingers.data()));
      } else {
        f->cancelled = true;
      }
      break;
    default:
      break;
  }
}

void ApplyFocusLost(InputState& s, MouseState& m) {
  for (size_t i = 0; i < s.fingers.size();) {
    FingerTrack& f = s.fingers[i];
    // A finger not yet reported is dropped without a trace; the others stay for one more frame as
    // cancelled. After an erase i stays put, since the next finger has moved into its place.
    if (f.began || f.endNextFrame) {
      s.fingers.erase(s.fingers.begin() + static_cast<long>(i));
      continue;
    }
    if (!f.ended) f.cancelled = true;
    ++i;
  }
  for (int b = 0; b < MouseState::kButtons; ++b) {
    // Buttons still down are reported as released here; a later MouseUp for them finds nothing
    // held and is ignored.
    if (s.buttonsHeld[b]) m.released[b] = true;
    s.buttonsHeld[b] = false;
  }
  for (int k = 0; k < kKeyCodeCount; ++k)
    if (s.keysHeld[k]) s.frame.keysUp[k] = true;
  s.keysHeld.reset();
}

bool ValidButton(int b) {
  return b >= 0 && b < MouseState::kButtons;
}
bool ValidKey(KeyCode k) {
  return k != KeyCode::None && static_cast<int>(k) < kKeyCodeCount;
}

}  // namespace

void Input::Push(const InputEvent& e) {
  detail::State().queue.push_back(e);
}

void Input::BeginFrame(float deltaTime) {
  InputState& s = detail::State();
  // What ended or was cancelled last frame is gone now; what went down and up within last frame ends now.
  s.fingers.erase(std::remove_if(s.fingers.begin(), s.fingers.end(),
                                 [](const FingerTrack& f) { return f.ended || f.cancelled; }),
                  s.fingers.end());
  // Runs after the erase above: the other way round, a finger whose delayed end is set here would
  // be gone before its Ended phase was shown.
  for (auto& f : s.fingers) {
    f.began = false;
    if (f.endNextFrame) {
      f.endNextFrame = false;
      f.ended = true;
    }
  }

  InputFrame& fr = s.frame;
  fr.touches.clear();
  fr.keysDown.reset();
  fr.keysUp.reset();
  MouseState& m = fr.mouse;
  m.pressed = {};
  m.released = {};
  m.scroll = 0;
  fr.deltaTime = deltaTime;

  std::vector<InputEvent> events;
  // Taking the queue out first lets a listener call Push while the loop runs; such events wait for
  // the next frame.
  events.swap(s.queue);
  for (const InputEvent& e : events) {
    if (s.listener) s.listener(e);
    switch (e.type) {
      case InputEvent::Type::TouchDown:
      case InputEvent::Type::TouchMove:
      case InputEvent::Type::TouchUp:
      case InputEvent::Type::TouchCancel:
        ApplyTouch(s, e);
        break;
      case InputEvent::Type::MouseDown:
        s.mousePresent = true;
        m.position = e.position;
        if (!ValidButton(e.id)) break;
        // A repeated down of a held button gives no second press. A press and release in one frame
        // leave pressed and released both true and held false.
        if (!s.buttonsHeld[e.id]) m.pressed[e.id] = true;
        s.buttonsHeld[e.id] = true;
        break;
      case InputEvent::Type::MouseUp:
        s.mousePresent = true;
        m.position = e.position;
        if (!ValidButton(e.id) || !s.buttonsHeld[e.id]) break;
        m.released[e.id] = true;
        s.buttonsHeld[e.id] = false;
        break;
      case InputEvent::Type::MouseMove:
        s.mousePresent = true;
        m.position = e.position;
        break;
      case InputEvent::Type::MouseWheel:
        s.mousePresent = true;
        // Wheel events add up: 1 and then 2 notches in one frame give a scroll of 0.3.
        m.scroll += e.wheel * 0.1f;
        break;
      case InputEvent::Type::KeyDown:
        if (!ValidKey(e.key)) break;
        // A further KeyDown of a key already held, such as a repeat, is not a new press.
        if (!s.keysHeld[static_cast<int>(e.key)]) fr.keysDown[static_cast<int>(e.key)] = true;
        s.keysHeld[static_cast<int>(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (!ValidKey(e.key) || !s.keysHeld[static_cast<int>(e.key)]) break;
        fr.keysUp[static_cast<int>(e.key)] = true;
        s.keysHeld[static_cast<int>(e.key)] = false;
        break;
      case InputEvent::Type::FocusLost:
        ApplyFocusLost(s, m);
        break;
    }
  }

  for (FingerTrack& f : s.fingers) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    // Moves in the frame of the down are folded into the starting position: down at (10, 10) and a
    // move to (14, 10) report Began at (14, 10) with no delta, and the next frame measures from
    // there.
    t.deltaPosition = f.began ? Vec2(0.0f) : f.position - f.lastFramePosition;
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.cancelled)
      t.phase = TouchPhase::Canceled;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    f.lastFramePosition = f.position;
    fr.touches.push_back(t);
  }
  m.held = s.buttonsHeld;
  m.delta = m.position - s.lastMousePosition;
  s.lastMousePosition = m.position;
  fr.keysHeld = s.keysHeld;
}

void Input::SetSurfaceSize(int width, int height) {
  // At least 1 a side, so scaling by the surface cannot meet a zero size.
  detail::State().surfaceWidth = std::max(width, 1);
  detail::State().surfaceHeight = std::max(height, 1);
}

void Input::SetDeviceInputIgnored(bool ignored) {
  detail::State().deviceInputIgnored = ignored;
}
void Input::SetEventListener(std::function<void(const InputEvent&)> listener) {
  detail::State().listener = std::move(listener);
}

const InputFrame& Input::frame() {
  // This refers to the live frame, which the next BeginFrame overwrites; copy it to compare two
  // frames.
  return detail::State().frame;
}
int Input::touchCount() {
  return static_cast<int>(detail::State().frame.touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& t = detail::State().frame.touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

Vec3 Input::mousePosition() {
  Vec2 p = detail::State().frame.mouse.position;
  return Vec3(p, 0.0f);
}

bool Input::GetMouseButtonDown(int b) {
  return ValidButton(b) && detail::State().frame.mouse.pressed[b];
}
bool Input::GetMouseButton(int b) {
  return ValidButton(b) && detail::State().frame.mouse.held[b];
}
bool Input::GetMouseButtonUp(int b) {
  return ValidButton(b) && detail::State().frame.mouse.released[b];
}

float Input::GetAxis(std::string_view name) {
  const MouseState& m = detail::State().frame.mouse;
  if (name == "Mouse ScrollWheel") return m.scroll;
  if (name == "Mouse X") return m.delta.x;
  if (name == "Mouse Y") return m.delta.y;
  return 0.0f;
}

bool Input::GetKey(KeyCode k) {
  return ValidKey(k) && detail::State().frame.keysHeld[static_cast<int>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
  return ValidKey(k) && detail::State().frame.keysDown[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
  return ValidKey(k) && detail::State().frame.keysUp[static_cast<int>(k)];
}

bool Input::touchSupported() {
  return detail::State().touchSupported;
}
void Input::SetTouchSupported(bool s) {
  detail::State().touchSupported = s;
}
bool Input::mousePresent() {
  return detail::State().mousePresent;
}
void Input::SetMousePresent(bool p) {
  detail::State().mousePresent = p;
}

void Input::SetPointerOverUiQuery(std::function<bool(int)> query) {
  detail::State().overUi = std::move(query);
}

bool Input::IsPointerOverUI(int pointerId) {
  const auto& q = detail::State().overUi;
  return q ? q(pointerId) : false;
}

void Input::Reset() {
  InputState& s = detail::State();
  const bool attached = s.attached;  // the window keeps forwarding to us
  // Replacing the whole state also drops the event listener and puts the surface size back to its
  // default, so both must be set again.
  s = InputState();
  s.attached = attached;
}

}  // namespace eng
