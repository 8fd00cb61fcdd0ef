/*
 * Sorts both key lists once at construction, so that evaluating can walk each in time order and
 * blend the two keys around the requested time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace eng {

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : m_colors(std::move(colors)), m_alphas(std::move(alphas)) {
  for (auto& k : m_colors) k.time = math::Clamp01(k.time);
  for (auto& k : m_alphas) k.time = math::Clamp01(k.time);
  // Stable, so keys sharing a time keep their given order and form a hard step: the earlier one
  // ends the blend before it, the later one starts the next.
  std::stable_sort(m_colors.begin(), m_colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(m_alphas.begin(), m_alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Gradient Gradient::Between(Color a, Color b) {
  return Gradient({{a, 0.0f}, {b, 1.0f}}, {{a.a, 0.0f}, {b.a, 1.0f}});
}

namespace {
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    // Keys at 0.2 and 0.6 with t 0.3 give u 0.25, three quarters of the earlier key.
    const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
    return get(keys[i - 1]) * (1.0f - u) + get(keys[i]) * u;
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = math::Clamp01(t);
  // Colour and alpha are sampled separately, so their key times need not match; an empty list
  // falls back to white or opaque.
  const Vec3 rgb = Sample(m_colors, t, Vec3(1.0f),
                          [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
  const float a = Sample(m_alphas, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color{rgb.r, rgb.g, rgb.b, a};
}

}  // namespace eng
