#pragma once
// GameObject is a node of the scene: a name, an active flag, a layer, a tag, a Transform and components.
// A parent owns its children and a scene owns its roots; a detached object (a template kept by the asset
// cache) is owned by whoever created it and is never updated or found. Game code keeps ObjectRef<> to
// game objects, never raw pointers across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;
class Behaviour;
void DestroyImmediate(Object* object);

class GameObject : public Object {
 public:
  /// A new object at the root of the active scene, or under `parent` (local placement identity).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  /// A new object in no scene, owned by the caller (templates).
  static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  bool activeSelf() const { return m_activeSelf; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  /// Active in hierarchy and part of a scene: only such objects run their behaviours.
  bool IsLive() const;
  /// Changes the active flag. Behaviours of objects that become live get Awake (first time) and OnEnable;
  /// those that stop being live get OnDisable; routines of a deactivated object end.
  void SetActive(bool active);
  int layer() const { return m_layer; }
  void SetLayer(int layer);
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }

  Transform* transform() const { return m_transform; }
  /// The scene of this object's root; null for detached trees.
  Scene* scene() const;
  GameObject* parentObject() const { return m_parent; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  /// Takes a detached tree as this object's last child, keeping its local placement (template readers
  /// and builders). Returns the child.
  GameObject* AdoptChild(std::unique_ptr<GameObject> child);
  /// Adds an already built component (used by Instantiate and template readers).
  Component* AttachComponent(std::unique_ptr<Component> component);

  /// Replaces the Transform by a subclass (the canvas's RectTransform), keeping the local placement.
  template <class TT>
  TT* UseTransform() {
    if (auto* t = dynamic_cast<TT*>(m_transform)) return t;
    auto t = std::make_unique<TT>();
    TT* raw = t.get();
    ReplaceTransform(std::move(t));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first, this object first. Inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : m_children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->m_parent)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  /// Calls fn on this object and every descendant, depth first.
  template <class F>
  void ForEachInTree(F&& fn) {
    fn(*this);
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->ForEachInTree(fn);
  }

 private:
  friend class Transform;
  friend class Scene;
  friend class World;
  friend class Instantiator;
  friend void DestroyImmediate(Object*);
  explicit GameObject(std::string name);
  void ReplaceTransform(std::unique_ptr<Transform> t);
  void NotifyLiveChange(bool nowLive);
  /// Removes this object from its owner (parent or scene) and returns the owning pointer.
  std::unique_ptr<GameObject> Detach();

  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_destroying = false;
  Transform* m_transform = nullptr;
  GameObject* m_parent = nullptr;
  Scene* m_scene = nullptr;  // only set on roots
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<GameObject>> m_children;
};

}  // namespace eng
