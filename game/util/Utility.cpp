/*
 * Converts plain values: table text to a colour, a direction to one of four axes, a screen point
 * to a canvas point by way of the viewport. Text that is no colour and a screen without size give
 * a fallback value, not an error. The AR flag is the only changeable state, registered here with
 * its reset.
 */
#include "game/util/Utility.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace mossgrove {

// The first function resets the flag and the second tells whether it holds its reset value, so a
// different default has to change in both.
const GameStatic Utility::s_GameState{"Utility::s_SupportedAR", [] { s_SupportedAR = false; },
                                      [] { return !s_SupportedAR; }};
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// "FF8000" gives the bytes 255, 128 and 0, so red 1, green about 0.502 and blue 0. Characters
// after the sixth are ignored, but a leading # is no digit and gives white.
eng::Color Utility::HexToColor(std::string_view hex) {
  const eng::Color white{1, 1, 1, 1};
  if (hex.empty() || hex == "0") return white;
  int bytes[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const int hi = 2 * i < static_cast<int>(hex.size()) ? HexDigit(hex[2 * i]) : -1;
    const int lo = 2 * i + 1 < static_cast<int>(hex.size()) ? HexDigit(hex[2 * i + 1]) : -1;
    if (hi < 0 || lo < 0) {
      eng::LogWarning(eng::Str("HexToColor: \"", hex, "\" is not a RRGGBB colour; white is used"));
      return white;
    }
    bytes[i] = hi * 16 + lo;
  }
  return eng::Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, 1.0f};
}

eng::Vec3 Utility::GetDirNearest(eng::Vec3 dir, const eng::Transform& obj) {
  const eng::Vec3 forward = obj.forward(), right = obj.right();
  const eng::Vec3 axes[4] = {forward, right, -forward, -right};
  int best = 0;
  float bestDot = glm::dot(dir, axes[0]);
  for (int i = 1; i < 4; ++i) {
    const float d = glm::dot(dir, axes[i]);
    // The strict comparison keeps the earlier axis on a tie; a zero dir therefore gives forward.
    if (d > bestDot) {
      bestDot = d;
      best = i;
    }
  }
  return axes[best];
}

eng::Vec3 Utility::ViewportToCanvasPosition(eng::Vec2 canvasSize, eng::Vec3 viewportPosition) {
  return eng::Vec3((viewportPosition.x - 0.5f) * canvasSize.x, (viewportPosition.y - 0.5f) * canvasSize.y,
                   0.0f);
}

eng::Vec3 Utility::ScreenToCanvasPosition(eng::Vec2 canvasSize, eng::Vec3 screenPosition,
                                          eng::Vec2 screenSize) {
  if (screenSize.x <= 0 || screenSize.y <= 0) return eng::Vec3(0.0f);
  const eng::Vec3 viewport(screenPosition.x / screenSize.x, screenPosition.y / screenSize.y, 0.0f);
  return ViewportToCanvasPosition(canvasSize, viewport);
}

}  // namespace mossgrove
