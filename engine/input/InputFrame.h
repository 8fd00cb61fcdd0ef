#pragma once
// InputFrame is everything the player did as one frame sees it: the touches, the mouse and the keys. Input
// builds one at the start of every frame from its sources; recognisers take it as plain data, so tests
// can hand them frames written out as tables.
#include <array>
#include <bitset>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace eng {

/// Mouse buttons: 0 left, 1 right, 2 middle.
struct MouseState {
  static constexpr int kButtons = 3;
  Vec2 position{0.0f};                    // pixels, origin bottom left
  Vec2 delta{0.0f};                       // since the last frame
  std::array<bool, kButtons> held{};      // down at the end of this frame
  std::array<bool, kButtons> pressed{};   // went down during this frame
  std::array<bool, kButtons> released{};  // went up during this frame
  float scroll = 0.0f;                    // "Mouse ScrollWheel": 0.1 per notch, positive away from the player
};

struct InputFrame {
  std::vector<Touch> touches;  // in the order the fingers began
  MouseState mouse;
  std::bitset<kKeyCodeCount> keysHeld, keysDown, keysUp;
  float deltaTime = 0.0f;  // game seconds of this frame

  const Touch* FindTouch(int fingerId) const {
    for (const Touch& t : touches)
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
};

}  // namespace eng
