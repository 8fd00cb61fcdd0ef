/*
 * Builds the object tree and keeps its ownership and liveness consistent. A parent's child list or
 * a scene's root list owns each attached node, and since only roots store the scene, scene()
 * climbs to the root to find it. Changes that can make an object live or not end in
 * Behaviour::SetLive, directly for one added component or through NotifyLiveChange for a subtree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

// The Transform goes in first: ReplaceTransform and tree copying both rely on it being component
// 0.
GameObject::GameObject(std::string name) : m_name(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->m_gameObject = this;
  m_transform = t.get();
  m_components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, so that nothing below points at a freed parent while it is torn down.
  while (!m_children.empty()) m_children.pop_back();
  while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  if (parent) {
    go->m_parent = parent->gameObject();
    go->m_parent->m_children.push_back(std::move(owned));
  } else {
    World::ActiveScene().AddRoot(std::move(owned));
  }
  return go;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->m_parent)
    if (!g->m_activeSelf) return false;
  return true;
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->m_parent) g = g->m_parent;
  return g->m_scene;
}

bool GameObject::IsLive() const {
  if (m_destroying || !activeInHierarchy()) return false;
  Scene* s = scene();
  return s && !s->unloading();
}

// Comparing liveness before and after keeps hooks quiet when only the flag changes. Under an
// inactive parent, switching a child from false to true gives before = false and after = false, so
// nothing is notified.
void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  bool before = IsLive();
  m_activeSelf = active;
  bool after = IsLive();
  if (before != after) NotifyLiveChange(after);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    LogWarning(Str("GameObject ", m_name, ": layer ", layer, " is out of range"));
    return;
  }
  m_layer = layer;
}

// Indexed loops re-read the size, because hooks may add components or children and reallocate
// these vectors. A child whose own flag is off is skipped with its subtree: it is not live
// whatever its ancestors do.
void GameObject::NotifyLiveChange(bool nowLive) {
  for (size_t i = 0; i < m_components.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(m_components[i].get())) b->SetLive(nowLive);
  for (size_t i = 0; i < m_children.size(); ++i)
    if (m_children[i]->m_activeSelf) m_children[i]->NotifyLiveChange(nowLive);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // The owner is set before SetLive, so the first hooks can already reach their game object.
  component->m_gameObject = this;
  Component* raw = component.get();
  m_components.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(raw); b && IsLive()) b->SetLive(true);
  return raw;
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  if (!child) return nullptr;
  GameObject* c = child.get();
  c->m_parent = this;
  c->m_scene = nullptr;
  m_children.push_back(std::move(child));
  c->m_transform->m_dirty = false;
  c->m_transform->Invalidate();
  if (c->IsLive()) c->NotifyLiveChange(true);
  return c;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  t->m_localPosition = m_transform->m_localPosition;
  t->m_localRotation = m_transform->m_localRotation;
  t->m_localScale = m_transform->m_localScale;
  t->m_gameObject = this;
  // The placement is copied and m_transform re-pointed before slot 0 is overwritten, since that
  // assignment frees the old Transform. Pointers to the old one must be fetched again.
  m_transform = t.get();
  m_components[0] = std::move(t);
  m_transform->Invalidate();
}

std::unique_ptr<GameObject> GameObject::Detach() {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (m_parent) {
    list = &m_parent->m_children;
  } else if (m_scene) {
    list = &m_scene->m_roots;
  }
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->get() == this) {
      // Ownership is moved out before the erase, which would otherwise free this object while its
      // method is running.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list->erase(it);
      m_parent = nullptr;
      m_scene = nullptr;
      return owned;
    }
  }
  return nullptr;
}

}  // namespace eng
