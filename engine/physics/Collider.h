#pragma once
// Collider is the base of the shapes that ray casts, line casts and trigger volumes see: BoxCollider,
// SphereCollider, CapsuleCollider and MeshCollider. It gives the shared fields (centre in the object's own
// space, trigger flag, enabled flag) and the trigger-enter stream; each subclass describes its shape.
//
// The game object owns its colliders. A collider takes part in the collision world only while it is
// enabled and its object is live (active in a scene); a disabled collider or inactive object is never hit
// and raises nothing. The world reads the object's layer at every query, so SetLayer takes effect at once.
// Templates carry colliders too; Instantiate copies them with their fields (not their subscribers).
//
// Trigger entry: in each fixed step the collision world finds pairs that began to overlap, where at least
// one of the two is a trigger. Each side then hears of the other once: its object's behaviours get
// OnTriggerEnter(other), and the collider's OnTriggerEnterAsObservable() delivers &other. Colliders on
// the same object or the same KinematicBody never pair.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace eng {

class KinematicBody;
struct ColliderProxy;  // the collision world's side (Bullet objects), defined in PhysicsWorld.cpp

class Collider : public Component {
 public:
  ~Collider() override;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  /// Enabled and on a live object: the only state in which the collider is hit or raises anything.
  bool isActiveAndEnabled() const;

  bool isTrigger() const { return m_isTrigger; }
  void SetTrigger(bool trigger);

  /// Offset of the shape's centre in the object's own space (scaled with the object).
  Vec3 center() const { return m_center; }
  void SetCenter(Vec3 c);

  /// The nearest KinematicBody on this object or an ancestor, or null.
  KinematicBody* attachedBody() const;

  /// Other colliders as they enter this trigger, or triggers this collider enters; delivered in the fixed
  /// step. The pointer is valid during the call.
  Observable<Collider*> OnTriggerEnterAsObservable();

  /// The shape in the object's own space (before scale); the collision world builds from it.
  virtual ColliderShape shape() const = 0;
  /// Counts shape and flag changes; the collision world rebuilds when it differs from what it built.
  uint64_t shapeVersion() const { return m_shapeVersion; }

 protected:
  Collider();
  Collider(const Collider& other);
  /// Subclasses call this after changing a field of their shape.
  void MarkShapeChanged() { ++m_shapeVersion; }

 private:
  friend class PhysicsWorld;
  friend struct ColliderAccess;  // the collision world's helpers in PhysicsWorld.cpp
  void RaiseTriggerEnter(Collider& other);

  bool m_enabled = true;
  bool m_isTrigger = false;
  Vec3 m_center{0.0f};
  uint64_t m_shapeVersion = 1;
  uint64_t m_serial = 0;             // creation order: makes event order independent of memory
  ColliderProxy* m_proxy = nullptr;  // owned by the collision world
  size_t m_registryIndex = 0;        // position in the world's list, for O(1) removal
  std::unique_ptr<Subject<Collider*>> m_onTriggerEnter;  // made on first subscription
};

}  // namespace eng
