#pragma once
// One finger on the screen in one frame, as Input reports it. Positions are pixels with the origin at the
// bottom left; the movement is since the previous frame. A finger keeps its id from the frame it begins
// to the frame it ends; ids are small numbers, the lowest free one for each new finger.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase : uint8_t {
  Began,       // touched down this frame
  Moved,       // moved since the last frame
  Stationary,  // down and not moved since the last frame
  Ended,       // lifted this frame (still listed in this frame, gone in the next)
  Canceled,    // taken away by the system (focus lost, too many fingers); gone in the next frame
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // position − position in the last frame; zero in the frame it began
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
