#pragma once
// BoxCollider is an axis-aligned box in its object's own space: centre and full edge lengths, scaled and
// turned with the object. Walls, pick volumes and trigger zones are boxes.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Copyable<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size) : m_size(size) {}

  Vec3 size() const { return m_size; }
  /// Negative edge lengths are taken as their size.
  void SetSize(Vec3 size) {
    m_size = glm::abs(size);
    MarkShapeChanged();
  }

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.size = glm::abs(m_size);
    return s;
  }

 private:
  Vec3 m_size{1.0f};
};

}  // namespace eng
