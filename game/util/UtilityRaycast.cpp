/*
 * Turns the screen point into a world ray through the main camera, then reduces the physics
 * world's optional hit to a plain pointer, null on a miss.
 */
#include "game/util/UtilityRaycast.h"

#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsWorld.h"

namespace mossgrove {

eng::GameObject* UtilityRaycast::GetRayCastObject(eng::Vec3 mousePos, uint32_t layer) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return nullptr;
  eng::Ray ray = cam->ScreenPointToRay(mousePos);
  auto hit = eng::PhysicsWorld::Raycast(ray.origin, ray.direction, eng::PhysicsWorld::kInfinity, layer);
  return hit ? hit->gameObject : nullptr;
}

}  // namespace mossgrove
