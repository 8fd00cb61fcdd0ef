/*
 * Borrows the object's transform and the cameras' fields of view while enabled. OnEnable saves the
 * old values before overwriting them, LateUpdate follows the service's pose, and OnDisable writes
 * the saved values back.
 */
#include "engine/services/ArTrackedPose.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/services/ArTrackingService.h"

namespace eng::services {

// The copy takes the home pose but starts with an empty m_kept, whose entries belong to the
// original's cameras.
ArTrackedPose::ArTrackedPose(const ArTrackedPose& other)
    : Copyable<ArTrackedPose, Behaviour>(other),
      m_homePosition(other.m_homePosition),
      m_homeRotation(other.m_homeRotation) {}

void ArTrackedPose::OnEnable() {
  Transform* t = transform();
  m_homePosition = t->localPosition();
  m_homeRotation = t->localRotation();
  m_kept.clear();
  const float fov = ArTrackingService::Current().cameraFieldOfView();
  std::vector<Camera*> cameras;
  if (auto* own = gameObject()->GetComponent<Camera>()) cameras.push_back(own);
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* c = t->GetChild(i)->gameObject()->GetComponent<Camera>()) cameras.push_back(c);
  // Only the object's own camera and those on direct children are changed; deeper ones keep their
  // field of view.
  for (Camera* c : cameras) {
    m_kept.push_back(Kept{ObjectRef<Camera>(c), c->fieldOfView()});
    c->SetFieldOfView(fov);
  }
  ApplyPose();
}

void ArTrackedPose::OnDisable() {
  // A camera that has gone since OnEnable gives null here and is skipped.
  for (const Kept& k : m_kept)
    if (Camera* c = k.camera.get()) c->SetFieldOfView(k.fieldOfView);
  m_kept.clear();
  transform()->SetLocalPosition(m_homePosition);
  transform()->SetLocalRotation(m_homeRotation);
}

void ArTrackedPose::LateUpdate() {
  ApplyPose();
}

bool ArTrackedPose::ApplyPose() {
  Vec3 position;
  Quat rotation;
  if (!ArTrackingService::Current().GetCameraPose(position, rotation)) return false;
  transform()->SetLocalPosition(position);
  transform()->SetLocalRotation(rotation);
  return true;
}

}  // namespace eng::services
