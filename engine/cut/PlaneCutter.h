#pragma once
// PlaneCutter is the cutting plane: a behaviour on an object with a trigger collider (a thin box) that cuts
// every Breakable it touches in two along its plane, the plane through the object's position whose normal
// is the object's up direction. It removes its object after the fixed step of its first cut (every
// breakable it touched in that same step is cut too, as the touches of one step arrive together) or once
// `lifetime` of game time has passed without a cut, whichever comes first. Halves made by its cut never
// meet it again: its collider is off from the end of that step.
//
// Spawn builds the usual object (a trigger box scaled flat, a kinematic body, the cutter); callers that
// build their own object add the cutter to it the same way. Owned by its object, which it destroys.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/cut/SlicePlane.h"
#include "engine/render/Material.h"

namespace eng::cut {

class PlaneCutter : public Behaviour {
 public:
  static constexpr float kDefaultLifetime = 0.1f;

  /// Game seconds the plane waits for something to cut.
  float lifetime = kDefaultLifetime;
  /// Draws the cut faces of this plane's cuts instead of each breakable's own choice, when set.
  std::shared_ptr<Material> capMaterial;

  /// A new object `name` at `point`, its up direction along `normal`, with a unit trigger box scaled to
  /// `size` × `thickness` × `size`, a kinematic body and a cutter; under `parent` when given.
  static PlaneCutter* Spawn(const std::string& name, Vec3 point, Vec3 normal, float size = 10.0f,
                            float thickness = 0.01f, Transform* parent = nullptr);

  /// The plane in world space, from the object's placement now.
  SlicePlane plane() const;
  /// Breakables cut so far.
  int cuts() const { return m_cuts; }
  /// True once the plane has removed itself (its object is destroyed at the end of the frame).
  bool removed() const { return m_removed; }

  void OnTriggerEnter(Collider& other) override;
  void FixedUpdate() override;

 private:
  void Remove();

  int m_cuts = 0;
  double m_cutStep = -1;  // fixed time of the step of the first cut
  float m_age = 0;
  bool m_removed = false;
};

}  // namespace eng::cut
