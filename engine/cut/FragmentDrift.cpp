#include "engine/cut/FragmentDrift.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng::cut {

void FragmentDrift::Launch(Vec3 velocity, Vec3 angularVelocity, float settle, Vec3 localPivot) {
  m_velocity = velocity;
  m_angular = angularVelocity;
  m_settle = settle > 0 ? settle : 4.0f;
  m_pivot = localPivot;
  m_moving = true;
  SetEnabled(true);
}

void FragmentDrift::FixedUpdate() {
  if (!m_moving) return;
  const float dt = Time::fixedDeltaTime();
  const float decay = std::exp(-m_settle * dt);
  // The exact way covered by the easing speed during the step, so the whole way is v0 / settle whatever
  // the step length.
  const float share = (1.0f - decay) / m_settle;
  Transform* t = transform();
  t->SetPosition(t->position() + m_velocity * share);
  const float rate = glm::length(m_angular);
  if (rate > 0) t->RotateAround(t->TransformPoint(m_pivot), m_angular / rate, rate * share);
  m_velocity *= decay;
  m_angular *= decay;
  // At rest once under a thousandth of a unit and a tenth of a degree per second.
  if (glm::length(m_velocity) < 1e-3f && glm::length(m_angular) < 0.1f) {
    m_moving = false;
    m_velocity = Vec3(0.0f);
    m_angular = Vec3(0.0f);
    SetEnabled(false);
  }
}

}  // namespace eng::cut
