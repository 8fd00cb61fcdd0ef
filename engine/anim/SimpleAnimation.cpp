/*
 * Plays a looping motion by working out the whole pose afresh on each update from the rest pose
 * and the total time played, so rounding errors do not pile up. Awake has to store the rest pose
 * before the first Update. Anything else that sets the local position or rotation is overwritten
 * by the next update.
 */
#include "engine/anim/SimpleAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

bool SimpleAnimation::ReadSettings(const nlohmann::json& e) {
  if (!e.is_object()) return false;
  // Values are read into a copy, so a bad later field cannot leave this object half changed.
  // Missing fields keep their present values.
  SimpleAnimation next = *this;
  if (e.contains("spin")) {
    const auto& s = e["spin"];
    if (!s.is_array() || s.size() != 3 || !s[0].is_number() || !s[1].is_number() || !s[2].is_number())
      return false;
    next.spinDegreesPerSecond = Vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>());
  }
  auto number = [&](const char* key, float& out) {
    if (!e.contains(key)) return true;
    if (!e[key].is_number()) return false;
    out = e[key].get<float>();
    return true;
  };
  if (!number("bob", next.bobHeight) || !number("sway", next.swayDegrees) || !number("period", next.period))
    return false;
  // Update divides by the period, so zero and negative values must not get through.
  if (next.period <= 0.01f) return false;
  spinDegreesPerSecond = next.spinDegreesPerSecond;
  bobHeight = next.bobHeight;
  swayDegrees = next.swayDegrees;
  period = next.period;
  return true;
}

void SimpleAnimation::Awake() {
  m_restPosition = transform()->localPosition();
  m_restRotation = transform()->localRotation();
}

void SimpleAnimation::Update() {
  m_played += Time::deltaTime();
  const double phase = 2.0 * math::kPi * m_played / period;
  // Wrapping in double keeps the angle precise after long play: 90 degrees/s for 3,601 s is
  // 324,090, which wraps to 90.
  Vec3 turned(static_cast<float>(std::fmod(spinDegreesPerSecond.x * m_played, 360.0)),
              static_cast<float>(std::fmod(spinDegreesPerSecond.y * m_played, 360.0)),
              static_cast<float>(std::fmod(spinDegreesPerSecond.z * m_played, 360.0)));
  Quat spin = math::Euler(turned);
  Quat sway = math::AngleAxis(swayDegrees * static_cast<float>(std::sin(phase)), math::kForward);
  transform()->SetLocalRotation(m_restRotation * spin * sway);
  transform()->SetLocalPosition(m_restPosition + Vec3(0, bobHeight * static_cast<float>(std::sin(phase)), 0));
}

}  // namespace eng
