#pragma once
// Input is the per-frame state of touches, mouse and keys that scripts read, and the one place the
// sources feed: the SDL source (the window forwards its events), the scripted source of tests and a
// replayed input script (InputTape, which also records what Input takes in). All push InputEvents; at
// the start of each frame Input::Update turns what arrived since the last frame into that frame's
// InputFrame, so a finger that goes down and up between two frames is still seen to begin
// (and ends in the next frame), and a click shorter than a frame is still a press and a release.
//
// The pointer-over-UI question is answered by whoever installs a query (the canvas event system);
// until then every pointer is "not over UI". Pointer ids are finger ids, and kMousePointerId for the mouse.
//
// Static, like the frame loop it serves: everything runs on the main thread.
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputFrame.h"

union SDL_Event;

namespace eng {

class Window;

class Input {
 public:
  static constexpr int kMousePointerId = -1;

  // Frame loop side.
  /// The input stage of the frame: reads the window's events (when a window is open and attached), then
  /// builds this frame from everything queued, with this frame's game time.
  static void Update();
  /// Builds this frame from the queued events only (no window); tests and Update use it.
  static void BeginFrame(float deltaTime);
  /// Makes the window forward its input events here and hear focus loss. Also tells Input whether the
  /// device has a touch screen and a mouse.
  static void AttachToWindow(Window& window);

  // Sources.
  static void Push(const InputEvent& e);
  /// The SDL source: turns one SDL event into InputEvents (positions scaled to drawable pixels, origin
  /// bottom left). Mouse events that SDL makes up from touches, and touches it makes up from the mouse,
  /// are dropped, so one finger never counts twice. Other kinds of events are ignored.
  static void HandleSdlEvent(const SDL_Event& e);
  /// The drawable size used to scale touches when no window is attached (default 540 × 960).
  static void SetSurfaceSize(int width, int height);
  /// The size touches are scaled to: the window's drawable size, or the surface size without a window.
  static Vec2 surfaceSize();
  /// While set, the window's input events (and its focus loss) are dropped: a replay stands in for the
  /// devices. Pushed events still count.
  static void SetDeviceInputIgnored(bool ignored);
  /// Hears every event as a frame takes it in, in order, during BeginFrame (the recorder of --record).
  static void SetEventListener(std::function<void(const InputEvent&)> listener);

  // What scripts read.
  static const InputFrame& frame();
  static int touchCount();
  /// The i-th touch in the order the fingers began; a default Touch when out of range.
  static Touch GetTouch(int index);
  /// The pointer position with z = 0.
  static Vec3 mousePosition();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// "Mouse ScrollWheel", "Mouse X", "Mouse Y" (pixels moved this frame); 0 for any other name.
  static float GetAxis(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  /// True once the device reports a touch screen or any touch arrived.
  static bool touchSupported();
  static void SetTouchSupported(bool supported);
  /// True once the device reports a mouse or any mouse event arrived.
  static bool mousePresent();
  static void SetMousePresent(bool present);

  // Pointer over the user interface.
  static void SetPointerOverUiQuery(std::function<bool(int pointerId)> query);
  /// The installed query's answer; false while none is installed.
  static bool IsPointerOverUI(int pointerId);

  /// Forgets every finger, button, key, queued event, flag and the UI query (tests; a new run).
  static void Reset();
};

}  // namespace eng
