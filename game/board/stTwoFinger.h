#pragma once
// stTwoFinger is what the two-finger streams of CInputController carry: the screen positions (pixels,
// origin bottom left) of the first and the second touch of the frame.
#include <cmath>

#include "engine/core/Math.h"

namespace mossgrove {

struct stTwoFinger {
  eng::Vec2 pos1{0.0f};
  eng::Vec2 pos2{0.0f};

  stTwoFinger() = default;
  stTwoFinger(eng::Vec2 p1, eng::Vec2 p2) : pos1(p1), pos2(p2) {}

  /// The unit vector from pos1 to pos2; zero when the two positions coincide (no direction to give).
  eng::Vec2 GetDir() const {
    eng::Vec2 d = pos2 - pos1;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-6f ? d / len : eng::Vec2(0.0f);
  }
};

}  // namespace mossgrove
