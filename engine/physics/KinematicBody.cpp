/*
 * Writes the world pose straight to the transform, which colliders pick up at the next sync;
 * without a transform, does nothing.
 */
#include "engine/physics/KinematicBody.h"

#include "engine/core/Transform.h"

namespace eng {

void KinematicBody::MovePosition(Vec3 worldPosition) {
  if (Transform* t = transform()) t->SetPosition(worldPosition);
}

void KinematicBody::MoveRotation(Quat worldRotation) {
  if (Transform* t = transform()) t->SetRotation(worldRotation);
}

}  // namespace eng
