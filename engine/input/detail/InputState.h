#pragma once
// Input's state, shared between Input.cpp (frame building, queries) and SdlInput.cpp (the SDL source).
// Not for use outside engine/input.
#include <functional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputFrame.h"

namespace eng::detail {

struct FingerTrack {
  int id = 0;
  Vec2 position{0.0f};
  Vec2 lastFramePosition{0.0f};
  bool began = false;         // went down since the last frame
  bool ended = false;         // lifted since the last frame
  bool cancelled = false;     // cancelled since the last frame
  bool endNextFrame = false;  // went down and up within one frame: Began now, Ended in the next frame
};

struct InputState {
  std::vector<InputEvent> queue;
  std::vector<FingerTrack> fingers;  // in the order they began
  InputFrame frame;
  Vec2 lastMousePosition{0.0f};
  std::array<bool, MouseState::kButtons> buttonsHeld{};
  std::bitset<kKeyCodeCount> keysHeld;
  bool touchSupported = false;
  bool mousePresent = false;
  bool attached = false;
  bool deviceInputIgnored = false;
  std::function<void(const InputEvent&)> listener;
  int surfaceWidth = 540, surfaceHeight = 960;
  std::function<bool(int)> overUi;
};

InputState& State();

}  // namespace eng::detail
