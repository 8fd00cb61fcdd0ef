#pragma once
// CapsuleCollider is a cylinder with half-ball ends along one axis of its object (0 = x, 1 = y, 2 = z).
// The height runs end to end, caps included; a height below twice the radius gives a ball.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Copyable<CapsuleCollider, Collider> {
 public:
  CapsuleCollider() = default;

  float radius() const { return m_radius; }
  void SetRadius(float r) {
    m_radius = std::fabs(r);
    MarkShapeChanged();
  }
  float height() const { return m_height; }
  void SetHeight(float h) {
    m_height = std::fabs(h);
    MarkShapeChanged();
  }
  int direction() const { return m_direction; }
  /// 0 = x, 1 = y, 2 = z; other values are clamped into that range.
  void SetDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    MarkShapeChanged();
  }

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderKind::Capsule;
    s.radius = m_radius;
    s.height = m_height;
    s.direction = m_direction;
    return s;
  }

 private:
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace eng
