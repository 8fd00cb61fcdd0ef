/*
 * Looks up the main camera on each call, so a pick follows a change of camera; with no distance
 * limit, layerMask alone decides which colliders can be hit.
 */
#include "game/board/BoardRay.h"

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace mossgrove {

eng::GameObject* BoardRay::GetRayCastObject(eng::Vec3 screenPos, uint32_t layerMask) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return nullptr;
  eng::Ray ray = cam->ScreenPointToRay(screenPos);
  auto hit = eng::PhysicsWorld::Raycast(ray.origin, ray.direction, eng::PhysicsWorld::kInfinity, layerMask);
  return hit ? hit->gameObject : nullptr;
}

uint32_t BoardRay::Mask(const char* layerName) { return eng::Layers::GetMask({layerName}); }

}  // namespace mossgrove
