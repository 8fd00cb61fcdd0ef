#pragma once
// Pools reuse hidden loadable objects (or plain scene objects) by name instead of making new ones. A
// pooled object is handed out again only once it has loaded and is inactive. The pool owns its objects.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/content/BaseObject.h"

namespace mossgrove {

template <class T>
class PoolManager {
 public:
  void Add(const std::string& name, std::shared_ptr<T> t) { m_pool[name].push_back(std::move(t)); }

  /// The first object under `name` that has loaded and is not active in the hierarchy; null otherwise.
  std::shared_ptr<T> GetNotActive(const std::string& name) const {
    auto it = m_pool.find(name);
    if (it == m_pool.end()) return nullptr;
    for (auto& t : it->second)
      if (t && t->gameObject() && !t->gameObject()->activeInHierarchy()) return t;
    return nullptr;
  }

  void HideAll() {
    for (auto& [name, list] : m_pool)
      for (auto& t : list)
        if (t && t->gameObject()) t->gameObject()->SetActive(false);
  }

  /// Destroys every loaded object with its template (UnloadAll), then empties the pool.
  void Dispose() {
    for (auto& [name, list] : m_pool)
      for (auto& t : list)
        if (t && t->gameObject()) t->DestroyObject(eObjectDestroyType::UnloadAll);
    m_pool.clear();
  }

  bool Empty() const { return m_pool.empty(); }
  size_t Count(const std::string& name) const {
    auto it = m_pool.find(name);
    return it == m_pool.end() ? 0 : it->second.size();
  }

 private:
  std::map<std::string, std::vector<std::shared_ptr<T>>> m_pool;
};

/// The same pool over plain scene objects; Dispose only forgets them.
class PoolGameObject {
 public:
  void Add(const std::string& name, eng::GameObject* go) { m_pool[name].emplace_back(go); }
  eng::GameObject* GetNotActive(const std::string& name) const {
    auto it = m_pool.find(name);
    if (it == m_pool.end()) return nullptr;
    for (auto& r : it->second)
      if (r && !r->activeInHierarchy()) return r.get();
    return nullptr;
  }
  void HideAll() {
    for (auto& [name, list] : m_pool)
      for (auto& r : list)
        if (r) r->SetActive(false);
  }
  void Dispose() { m_pool.clear(); }

 private:
  std::map<std::string, std::vector<eng::ObjectRef<eng::GameObject>>> m_pool;
};

}  // namespace mossgrove
