#pragma once
// SphereCollider is a ball around its centre. Under a non-uniform scale it stays a ball, with its radius
// scaled by the largest axis of the object's scale (so it always covers the scaled object).
#include <cmath>

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Copyable<SphereCollider, Collider> {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) : m_radius(std::fabs(radius)) {}

  float radius() const { return m_radius; }
  void SetRadius(float r) {
    m_radius = std::fabs(r);
    MarkShapeChanged();
  }

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderKind::Sphere;
    s.radius = m_radius;
    return s;
  }

 private:
  float m_radius = 0.5f;
};

}  // namespace eng
