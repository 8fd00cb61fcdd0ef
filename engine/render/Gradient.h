#pragma once
// Gradient is a colour that varies over 0..1: colour keys and alpha keys, each blended linearly between
// its neighbours (before the first key its value holds, after the last too). Line and trail renderers
// colour themselves along their length with one. A plain value.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  /// White, fully opaque everywhere.
  Gradient() = default;
  /// Keys in any order; they are sorted by time (clamped to 0..1).
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  /// From `a` at 0 to `b` at 1, alpha included.
  static Gradient Between(Color a, Color b);

  Color Evaluate(float t) const;
  const std::vector<GradientColorKey>& colorKeys() const { return m_colors; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphas; }

 private:
  std::vector<GradientColorKey> m_colors;
  std::vector<GradientAlphaKey> m_alphas;
};

}  // namespace eng
