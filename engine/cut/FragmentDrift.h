#pragma once
// FragmentDrift moves a half of a cut away from the plane: a velocity and a turn that ease out to rest, with
// no gravity and no collisions, advanced in the fixed step. Breakable::Cut adds it to each half; a half that
// is cut again hands its remaining motion on to its own halves. The turn is about the half's own middle
// (its mesh's centre), not its object's origin, so a wedge tumbles in place rather than swinging round.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng::cut {

class FragmentDrift : public Behaviour {
 public:
  /// Starts the motion: `velocity` in world units per second, `angularVelocity` as a world axis scaled by
  /// degrees per second, both decaying as exp(-settle · t); `localPivot` is the point turned about, in the
  /// object's own space. The whole way covered is velocity / settle.
  void Launch(Vec3 velocity, Vec3 angularVelocity, float settle, Vec3 localPivot);

  Vec3 velocity() const { return m_velocity; }
  Vec3 angularVelocity() const { return m_angular; }
  /// True until the motion has died down (then the behaviour switches itself off).
  bool moving() const { return m_moving; }

  void FixedUpdate() override;

 private:
  Vec3 m_velocity{0.0f};
  Vec3 m_angular{0.0f};
  Vec3 m_pivot{0.0f};
  float m_settle = 4.0f;
  bool m_moving = false;
};

}  // namespace eng::cut
