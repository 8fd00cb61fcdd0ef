#pragma once
// EventSystem turns this frame's pointers (touches by finger id, the mouse) into UI events: it casts each
// pointer into the canvases, tells behaviours when a pointer goes down, up, clicks, and when a drag begins,
// moves and ends, and answers whether a pointer is over the user interface (what the game's touch
// recognisers ask before acting on the board). A press finds its taker from the topmost hit upwards (see
// EventHandlers.h); a drag stays with the object that took it until the finger lifts, wherever the finger
// goes; a click needs the release over the same taker and no drag that went elsewhere in between.
//
// One per process, made by the driver (current() reaches it). The input stage calls Process once per frame
// right after polling, so every behaviour's Update sees the same answers.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace eng {
struct InputFrame;
}

namespace eng::ui {

enum class PointerPhase {
  Hover,       // a mouse with no button held
  Began,       // pressed this frame
  Moved,       // held and moved
  Stationary,  // held, not moved
  Ended,       // lifted this frame
  Canceled,    // taken away by the system: no click
};

struct PointerSample {
  int id = 0;  // finger id, or PointerEventData::kMouseId
  Vec2 position{0.0f};
  PointerPhase phase = PointerPhase::Hover;
};

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The most recently made event system still alive, or null.
  static EventSystem* current();

  /// Delivers this frame's pointer events. A pointer held last frame and missing now is cancelled.
  void Process(const std::vector<PointerSample>& pointers);
  /// Process with this frame of the input module (Input::frame()): the touches and, when a mouse is
  /// present, its left button. Called by the input stage right after Input::Update.
  void ProcessInput();
  /// Makes this event system answer the input module's pointer-over-UI query (until it is destroyed).
  void AttachToInput();
  /// The pointers of an input frame: every touch by finger id, and the mouse's left button as kMouseId
  /// when `withMouse`. A press and release inside one frame come out as a press now and a release in the
  /// next call (`mouseReleasePending` carries it).
  static std::vector<PointerSample> SamplesFrom(const InputFrame& frame, bool withMouse,
                                                bool& mouseReleasePending);

  /// Whether the pointer is over a UI graphic that takes ray casts, as of this frame's Process. A finger
  /// lifted this frame still answers for where it was lifted; from the next frame it is gone (false).
  bool IsPointerOverGameObject(int pointerId) const;
  /// The mouse (kMouseId).
  bool IsPointerOverGameObject() const { return IsPointerOverGameObject(PointerEventData::kMouseId); }
  /// The pointer's event data, or null when the pointer is not known this frame.
  const PointerEventData* GetPointer(int pointerId) const;

  /// Pixels a pressed pointer must move before a drag begins (10 by default).
  float pixelDragThreshold() const { return m_dragThreshold; }
  void SetPixelDragThreshold(float px) { m_dragThreshold = px < 0 ? 0 : px; }
  /// Forgets every pointer without sending anything (a scene change drops every press).
  void Reset() { m_pointers.clear(); }

  /// Two presses of the same taker within this many seconds count up clickCount.
  static constexpr double kDoubleClickSeconds = 0.3;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool lifted = false;  // released last Process: forgotten at the next one
    bool seen = false;
  };
  void Press(PointerEventData& d);
  void Release(PointerEventData& d, bool allowClick);
  void Drag(PointerEventData& d);
  void EnterExit(PointerEventData& d, GameObject* target);

  std::map<int, PointerState> m_pointers;
  float m_dragThreshold = 10.0f;
  // The last press's taker and time, for counting double taps (a finger's state ends with its lift).
  ObjectRef<GameObject> m_lastPressTaker;
  double m_lastPressTime = -1e9;
  int m_lastClickCount = 0;
  bool m_attachedToInput = false;
  bool m_mouseReleasePending = false;
};

}  // namespace eng::ui
