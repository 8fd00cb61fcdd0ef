#pragma once
// Transform is the placement of a game object: local position, rotation and scale relative to its parent,
// with the world placement derived lazily. The hierarchy itself (parent, ordered children) is owned by the
// GameObjects; Transform is the face through which it is read and changed. Every game object has exactly
// one Transform (or a subclass such as the canvas's RectTransform) as its first component.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Space { Self, World };

class Transform : public Copyable<Transform> {
 public:
  Transform() = default;
  Transform(const Transform& other);
  ~Transform() override = default;

  // Placement. World reads are O(depth) the first time after a change, O(1) afterwards.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Quat localRotation() const { return m_localRotation; }
  void SetLocalRotation(Quat q);
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
  Vec3 localEulerAngles() const { return math::ToEuler(m_localRotation); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }
  Vec3 localScale() const { return m_localScale; }
  void SetLocalScale(Vec3 s);
  /// The world scale, ignoring skew from rotated non-uniform parents.
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
  Vec3 InverseTransformVector(Vec3 v) const;

  void Translate(Vec3 v, Space space = Space::Self);
  /// Turns by Euler degrees, in the object's own axes (Self) or the world's.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  /// Turns about a world axis through a world point; position and rotation both change.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  /// Points forward at the target, keeping `worldUp` as close to up as possible.
  void LookAt(Vec3 target, Vec3 worldUp = math::kUp);
  void LookAt(const Transform& target, Vec3 worldUp = math::kUp) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const;
  /// Re-parents; null makes the object a root of its current scene. With worldPositionStays the world
  /// placement is kept and the local one recomputed; otherwise the local one is kept. A parent inside the
  /// object's own subtree is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  /// The child at an index in sibling order, or null when out of range.
  Transform* GetChild(int index) const;
  /// Finds a descendant by a slash path of child names ("Body/Eyes"), inactive ones included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;

  /// Increases whenever this transform's world placement may have changed (its own or an ancestor's
  /// change). Collision sync compares it with the value it saw last.
  uint64_t changeStamp() const { return m_changeStamp; }

 protected:
  /// Marks this transform and its descendants as needing new world matrices.
  void Invalidate();
  virtual void OnPlacementChanged() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Instantiator;
  void Recompute() const;

  Vec3 m_localPosition{0.0f};
  Quat m_localRotation{1, 0, 0, 0};
  Vec3 m_localScale{1.0f};
  mutable Mat4 m_localToWorld{1.0f};
  mutable Quat m_worldRotation{1, 0, 0, 0};
  mutable bool m_dirty = true;
  uint64_t m_changeStamp = 1;
};

}  // namespace eng
