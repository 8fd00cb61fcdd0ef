/*
 * Carries one cut from a trigger touch to the plane's own removal. A touch that really splits a
 * Breakable raises m_cuts, and the first one stamps m_cutStep with the fixed time; the next
 * FixedUpdate sees the count and removes the object. Until a cut succeeds, FixedUpdate adds up
 * m_age and gives up at `lifetime`.
 */
#include "engine/cut/PlaneCutter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/cut/Breakable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"

namespace eng::cut {

PlaneCutter* PlaneCutter::Spawn(const std::string& name, Vec3 point, Vec3 normal, float size, float thickness,
                                Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  Transform* t = g->transform();
  t->SetPosition(point);
  t->SetRotation(
      math::FromToRotation(math::kUp, glm::length(normal) > 0 ? glm::normalize(normal) : math::kUp));
  // The rotation turns the box's y axis onto the normal, so the thickness belongs in y.
  t->SetLocalScale(Vec3(size, thickness, size));
  g->AddComponent<BoxCollider>(Vec3(1.0f))->SetTrigger(true);
  g->AddComponent<KinematicBody>();
  return g->AddComponent<PlaneCutter>();
}

SlicePlane PlaneCutter::plane() const {
  return SlicePlane::Through(transform()->position(), transform()->up());
}

void PlaneCutter::OnTriggerEnter(Collider& other) {
  if (m_removed) return;
  if (m_cuts > 0 && Time::fixedTime() != m_cutStep) return;  // only the touches of the first cut's step
  GameObject* target = other.gameObject();
  auto* breakable = target ? target->GetComponent<Breakable>() : nullptr;
  if (!breakable) return;
  if (!breakable->Cut(plane(), capMaterial)) return;  // touched its box but missed its mesh
  if (m_cuts++ == 0) m_cutStep = Time::fixedTime();
}

void PlaneCutter::FixedUpdate() {
  if (m_removed) return;
  // Triggers are delivered before FixedUpdate in a step, so every touch of this step has been heard.
  if (m_cuts > 0) {
    Remove();
    return;
  }
  m_age += Time::fixedDeltaTime();
  // Summed float steps can end a hair below lifetime; the tolerance saves waiting one step more.
  if (m_age >= lifetime - 1e-6f) Remove();
}

void PlaneCutter::Remove() {
  m_removed = true;
  // The object lives on until the end of the frame, so its colliders go off now, before another
  // step can touch the new halves.
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
  SetEnabled(false);
  Destroy(gameObject());
}

}  // namespace eng::cut
