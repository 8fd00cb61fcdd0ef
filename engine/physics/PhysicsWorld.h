#pragma once
// PhysicsWorld is the collision world: every live, enabled collider, kept in step with its transform,
// answering ray and line casts by layer mask and raising trigger entries in the fixed step. It has no
// dynamics; objects move only because code moves their transforms. One world exists per process (the
// game has one scene of play at a time); it is built on first use and lives until Shutdown.
//
// Costs: a query first syncs the colliders whose transform, layer, flags or shape changed since the last
// sync (a pass over all colliders that only compares stamps for the others), then walks Bullet's bounding
// volume tree, so a cast costs O(log n) plus the shapes its line passes near. Step() adds the overlap test
// of the pairs whose boxes touch and that involve a trigger.
//
// A cast that starts inside a box, ball, capsule or convex hull does not hit it (it only sees surfaces it
// enters through); a plain mesh is a surface, so a cast meets its triangles from either side. Left
// undefined: the order of two hits at exactly the same distance.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The first collider hit by the ray from `origin` along `direction` (need not be unit length) within
  /// `maxDistance` (infinity: no limit), on a layer in `layerMask`. None for a zero direction.
  static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                           uint32_t layerMask = Layers::kEverything,
                                           QueryTriggers triggers = QueryTriggers::Collide);
  /// The first collider hit on the segment from `from` to `to`, on a layer in `layerMask`. A segment of
  /// length zero hits nothing.
  static std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = Layers::kEverything,
                                            QueryTriggers triggers = QueryTriggers::Collide);

  /// Brings every collider in step with its object: joins the world when it became enabled and live,
  /// leaves it when it stopped being so, moves where the transform changed, rebuilds where the shape or
  /// scale changed. Queries and Step call it; code that wants fresh bounds may too.
  static void SyncTransforms();

  /// The collision part of one fixed step: sync, then the trigger pass. Collects the pairs that began to
  /// overlap since the last step, then delivers each entry (see Collider). Delivery happens after the
  /// pass, so handlers may move, disable or destroy objects; an entry whose colliders stopped being
  /// enabled and live meanwhile is dropped. The frame loop's physics stage calls it.
  static void Step();

  /// Drops the remembered overlaps (a new run): pairs overlapping now raise entry again at the next step.
  static void ResetTriggers();
  /// Frees Bullet's world. Colliders that still exist join a new world at the next sync.
  static void Shutdown();

  // Figures for tests and benchmarks.
  static size_t colliderCount();  // registered (templates included)
  static size_t activeCount();    // in the Bullet world now
  static size_t overlapCount();   // overlapping trigger pairs remembered from the last step

 private:
  friend class Collider;
  static void Register(Collider* c);
  static void Unregister(Collider* c);
};

}  // namespace eng
