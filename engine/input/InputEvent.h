#pragma once
// InputEvent is one thing a source reports, already in the game's terms: positions in pixels with the
// origin at the bottom left, small finger ids, the engine's key codes. The SDL source turns SDL's events
// into these; the scripted source makes them directly. Input collects them until the next frame begins.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace eng {

struct InputEvent {
  enum class Type : uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,  // id = button
    MouseUp,    // id = button
    MouseMove,
    MouseWheel,  // wheel = notches, positive away from the player
    KeyDown,
    KeyUp,
    FocusLost,  // every finger is cancelled, every button and key let go
  };
  Type type = Type::MouseMove;
  int id = 0;  // finger id or mouse button
  Vec2 position{0.0f};
  float wheel = 0.0f;
  KeyCode key = KeyCode::None;
};

}  // namespace eng
