#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Collider::Collider() {
  PhysicsWorld::Register(this);
}

// A copy takes the fields, never the original's place in the world or its subscribers.
Collider::Collider(const Collider& other)
    : Component(other), m_enabled(other.m_enabled), m_isTrigger(other.m_isTrigger), m_center(other.m_center) {
  PhysicsWorld::Register(this);
}

Collider::~Collider() {
  PhysicsWorld::Unregister(this);
}

bool Collider::isActiveAndEnabled() const {
  GameObject* go = gameObject();
  return m_enabled && go && go->IsLive();
}

void Collider::SetTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  MarkShapeChanged();  // the world re-files the collider, so its trigger pairs are found afresh
}

void Collider::SetCenter(Vec3 c) {
  m_center = c;
  MarkShapeChanged();
}

KinematicBody* Collider::attachedBody() const {
  GameObject* go = gameObject();
  return go ? go->GetComponentInParent<KinematicBody>() : nullptr;
}

Observable<Collider*> Collider::OnTriggerEnterAsObservable() {
  if (!m_onTriggerEnter) m_onTriggerEnter = std::make_unique<Subject<Collider*>>();
  return m_onTriggerEnter->AsObservable();
}

void Collider::RaiseTriggerEnter(Collider& other) {
  if (m_onTriggerEnter) m_onTriggerEnter->OnNext(&other);
}

}  // namespace eng
