/*
 * Carries a loadable object from its finished load through placement to destruction. A derived
 * class sets the scene object before LoadObjectCompleted runs here; InitObject then applies the
 * remembered placement, name and layer and calls back. Setters used before that point only store
 * their value, except SetPosition, which has no effect without a scene object.
 */
#include "game/content/BaseObject.h"

#include "engine/core/Lifetime.h"
#include "game/content/LoadHelper.h"

namespace mossgrove {

BaseObject::BaseObject(std::string path) : m_path(std::move(path)) {}

BaseObject::~BaseObject() {
  *m_alive = false;
}

// The weak pointer is tested before any member is read, because this may already be destroyed when
// the load finishes.
std::function<void(const std::string&, AssetPtr)> BaseObject::GuardedCompletion() {
  std::weak_ptr<bool> alive = m_alive;
  return [this, alive](const std::string& interim, AssetPtr asset) {
    auto a = alive.lock();
    if (!a || !*a || m_bDeleted) return;  // deleted or destroyed while its template was loading
    LoadObjectCompleted(interim, std::move(asset));
  };
}

void BaseObject::LoadObjectCompleted(const std::string&, AssetPtr) {
  InitObject();
  // Hiding comes after the callback, so the callback still sees the object before a remembered
  // SetActive(false) is applied.
  if (m_gameObject && !m_bShow) m_gameObject->SetActive(false);
}

void BaseObject::InitObject() {
  eng::GameObject* go = m_gameObject.get();
  if (!go) {
    // Failure is reported as a null object with the single argument false, in place of the stored
    // arguments.
    if (m_pCallback) m_pCallback(nullptr, std::vector<std::any>{false});
    return;
  }
  m_transform = go->transform();
  go->transform()->SetPositionAndRotation(m_BornPosition, m_BornRotation);
  go->transform()->SetLocalScale({1, 1, 1});
  if (!m_sName.empty()) go->SetName(m_sName);
  // Layer 0 means not set: the template's own layers are kept.
  if (m_nLayer != 0) {
    int layer = m_nLayer;
    go->ForEachInTree([layer](eng::GameObject& g) { g.SetLayer(layer); });
  }
  if (m_pCallback) m_pCallback(go, m_args);
}

void BaseObject::DestroyObject(eObjectDestroyType type) {
  switch (type) {
    case eObjectDestroyType::UnloadAll:
      if (m_gameObject) eng::Destroy(m_gameObject.get());
      LoadHelper::RemoveObject(m_path, true);
      break;
    case eObjectDestroyType::Normal:
      if (m_gameObject) eng::Destroy(m_gameObject.get());
      break;
    case eObjectDestroyType::Memory:
      // The scene object is left in the scene; only the reference to it is dropped by Release.
      break;
  }
  m_bDeleted = true;
  // Release empties m_path, so it must come after RemoveObject, which needs the path.
  Release();
}

void BaseObject::SetActive(bool b) {
  if (m_gameObject) m_gameObject->SetActive(b);
  m_bShow = b;
}

void BaseObject::ChangePos(eng::Vec3 delta) {
  SetPosition(Position() + delta);
}

void BaseObject::SetName(std::string name) {
  m_sName = std::move(name);
  if (m_gameObject) m_gameObject->SetName(m_sName);
}

void BaseObject::SetBornPosition(eng::Vec3 p) {
  m_BornPosition = p;
  if (m_gameObject) m_gameObject->transform()->SetPosition(p);
}

void BaseObject::SetBornRotation(eng::Quat q) {
  m_BornRotation = q;
  if (m_gameObject) m_gameObject->transform()->SetRotation(q);
}

eng::Vec3 BaseObject::Position() const {
  return m_gameObject ? m_gameObject->transform()->position() : eng::Vec3(0.0f);
}

void BaseObject::SetPosition(eng::Vec3 p) {
  if (m_gameObject) m_gameObject->transform()->SetPosition(p);
}

bool BaseObject::m_bActive() const {
  return m_gameObject && m_gameObject->activeInHierarchy();
}

void BaseObject::Release() {
  m_gameObject.reset();
  m_args.clear();
  m_path.clear();
  m_sName.clear();
}

}  // namespace mossgrove
