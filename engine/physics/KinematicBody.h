#pragma once
// KinematicBody marks an object that moves by code (a tween, a routine) rather than by forces: the ball,
// the explosion's cut plane. There are no dynamics here; the body's colliders (on its object and below)
// follow the transforms at every sync, and colliders of one body never raise triggers against each other.
// MovePosition/MoveRotation place the body in world space, as a script moving a kinematic body would.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class KinematicBody : public Copyable<KinematicBody> {
 public:
  KinematicBody() = default;

  /// Always true in this engine; kept so templates that say so read back the same.
  bool isKinematic() const { return m_isKinematic; }
  void SetKinematic(bool k) { m_isKinematic = k; }
  /// Stored for templates; nothing here applies gravity.
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool g) { m_useGravity = g; }

  void MovePosition(Vec3 worldPosition);
  void MoveRotation(Quat worldRotation);

 private:
  bool m_isKinematic = true;
  bool m_useGravity = false;
};

}  // namespace eng
