// The SDL source of Input: the window forwards the events it does not keep, and they become InputEvents
// here. SDL reports the mouse in window units from the top left and fingers in 0..1 of the window from
// the top left; the game wants drawable pixels from the bottom left.
#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/detail/InputState.h"
#include "engine/platform/Window.h"

namespace eng {

namespace {

// SDL's finger ids are large and per device; the game's are the lowest free small numbers.
struct FingerSlot {
  // Device and finger are matched together, so the same finger id on two touch devices gets two
  // slots.
  SDL_TouchID device;
  SDL_FingerID finger;
  int id;
};
// The one table of fingers in use, made on first call. The finger handling below and the focus
// listener share it.
std::vector<FingerSlot>& Slots() {
  static std::vector<FingerSlot> slots;
  return slots;
}

// Returns the finger's id, or -1 when it has no slot and create is false. A new finger gets the
// lowest id not in use: with 0 and 2 taken it gets 1, so ids stay small and a held finger keeps
// its own.
int SlotFor(SDL_TouchID device, SDL_FingerID finger, bool create) {
  auto& slots = Slots();
  for (const auto& s : slots)
    if (s.device == device && s.finger == finger) return s.id;
  if (!create) return -1;
  int id = 0;
  while (std::any_of(slots.begin(), slots.end(), [id](const FingerSlot& s) { return s.id == id; })) ++id;
  slots.push_back({device, finger, id});
  return id;
}

// Makes the finger's id free for the next new finger; a finger without a slot changes nothing.
void ReleaseSlot(SDL_TouchID device, SDL_FingerID finger) {
  auto& slots = Slots();
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [&](const FingerSlot& s) { return s.device == device && s.finger == finger; }),
              slots.end());
}

// With a window, the window does the scaling and the flip. Without one, the coordinates are taken
// as pixels and only y is flipped: on a surface 1920 high, y 100 becomes 1820.
Vec2 MouseToPixels(int x, int y) {
  if (Window* w = Window::Current()) return w->WindowToPixels(static_cast<float>(x), static_cast<float>(y));
  const auto& s = detail::State();
  return Vec2(static_cast<float>(x), static_cast<float>(s.surfaceHeight - y));
}

// Scales by the drawable size, or by the stored surface size when there is no window. The flip
// comes before the scaling: y 0.25 on a height of 1920 gives 0.75 * 1920 = 1440.
Vec2 FingerToPixels(float x, float y) {
  float w, h;
  if (Window* win = Window::Current()) {
    w = static_cast<float>(win->drawableWidth());
    h = static_cast<float>(win->drawableHeight());
  } else {
    w = static_cast<float>(detail::State().surfaceWidth);
    h = static_cast<float>(detail::State().surfaceHeight);
  }
  return Vec2(x * w, (1.0f - y) * h);
}

// Gives the button numbers the scripts use; -1 marks a button the caller drops.
int MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The three range checks rely on KeyCode listing letters, digits and function keys without gaps
// and in SDL's order: SDLK_c is two past SDLK_a, so it gives A + 2, which is C. Reordering the
// enum would break them. Keys that are not mapped give None, and the caller drops those.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // Android's back key reads as Escape
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    // SDL's key code leaves out Shift, so on a US layout the plus key arrives as equals.
    case SDLK_EQUALS:
      return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return KeyCode::Minus;
    default:
      return KeyCode::None;
  }
}

// A down or a move gives an unknown finger a slot, but an up does not. So the lift of a finger
// whose slot was cleared at focus loss, with no move since, is dropped here.
void PushFinger(InputEvent::Type type, const SDL_TouchFingerEvent& f) {
  const bool down = type == InputEvent::Type::TouchDown;
  int id = SlotFor(f.touchId, f.fingerId, down || type == InputEvent::Type::TouchMove);
  if (id < 0) return;
  InputEvent e;
  e.type = type;
  e.id = id;
  e.position = FingerToPixels(f.x, f.y);
  Input::Push(e);
  // Released only after the id has gone into the event; without this the ids would climb as SDL
  // hands out new finger ids.
  if (type == InputEvent::Type::TouchUp) ReleaseSlot(f.touchId, f.fingerId);
}

}  // namespace

// Turns one SDL event into at most one InputEvent. Cases that break reach the Push at the end;
// fingers are pushed by PushFinger and return. During a replay everything stops at the first line,
// so the finger slots do not change either.
void Input::HandleSdlEvent(const SDL_Event& ev) {
  if (detail::State().deviceInputIgnored) return;
  InputEvent e;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // made up from a finger: the finger counts
      e.type = InputEvent::Type::MouseMove;
      e.position = MouseToPixels(ev.motion.x, ev.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      e.id = MouseButton(ev.button.button);
      if (e.id < 0) return;
      e.position = MouseToPixels(ev.button.x, ev.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // The precise value keeps fractions of a notch from smooth wheels and touchpads; the whole
      // count is used when it is zero.
      float y = ev.wheel.preciseY != 0.0f ? ev.wheel.preciseY : static_cast<float>(ev.wheel.y);
      // A flipped wheel reports the opposite sign, so -1 becomes 1 and the direction means the
      // same on every system setting.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      // A purely sideways scroll ends up here with nothing to report.
      if (y == 0.0f) return;
      e.type = InputEvent::Type::MouseWheel;
      e.wheel = y;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse: the mouse counts
      PushFinger(ev.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                 : ev.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                           : InputEvent::Type::TouchMove,
                 ev.tfinger);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (ev.key.repeat) return;  // a held key is one press
      e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      e.key = MapKey(ev.key.keysym.sym);
      if (e.key == KeyCode::None) return;
      break;
    default:
      return;
  }
  Push(e);
}

void Input::AttachToWindow(Window& window) {
  window.SetInputHandler([](const SDL_Event& e) { Input::HandleSdlEvent(e); });
  window.AddFocusListener([](bool focused) {
    // A replay must not take in a real focus change, which would let go of the fingers and keys
    // the script holds.
    if (focused || detail::State().deviceInputIgnored) return;
    // Fingers and buttons held when focus goes will never report their release.
    Slots().clear();
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    Input::Push(e);
  });
  // From here on Update pumps the window's events itself.
  detail::State().attached = true;
  if (SDL_GetNumTouchDevices() > 0) SetTouchSupported(true);
#if !defined(__ANDROID__)
  SetMousePresent(true);  // a desktop always has a pointer
#endif
}

// Measured in drawable pixels, the same unit as the event positions, so a tape scales its script
// to what the devices would have reported.
Vec2 Input::surfaceSize() {
  if (Window* w = Window::Current())
    return Vec2(static_cast<float>(w->drawableWidth()), static_cast<float>(w->drawableHeight()));
  const auto& s = detail::State();
  return Vec2(static_cast<float>(s.surfaceWidth), static_cast<float>(s.surfaceHeight));
}

// Pumping comes first, so that events the window forwards now are queued before BeginFrame and
// count in this frame. Without an attached window only pushed events are taken in.
void Input::Update() {
  auto& s = detail::State();
  if (s.attached) {
    if (Window* w = Window::Current()) w->PumpEvents();
  }
  BeginFrame(Time::deltaTime());
}

}  // namespace eng
