#pragma once
// TypeKeyedRegistry<I> keeps one instance per class derived from I, keyed by the instance's own class, in
// the order they were registered. It is the shared machinery of CControllerContainer and CModelContainer;
// the registry owns its instances and deletes them when they are destroyed through it. A Dispose may itself
// destroy other registered instances (a battle controller destroying the board's controllers): every walk
// re-finds its entries instead of holding iterators. Main thread only.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace mossgrove {

template <class I>
class TypeKeyedRegistry {
 public:
  /// The instance registered under T, or a new T (parameterless constructor) registered first.
  template <class T>
  T* Get() {
    if (I* found = Find(typeid(T))) return static_cast<T*>(found);
    // T's constructor may Get the instances it needs: they register before T does.
    auto made = std::make_unique<T>();
    T* raw = made.get();
    Register(std::move(made));
    return raw;
  }

  /// The instance registered under T, or null; never creates.
  template <class T>
  T* Peek() const {
    return static_cast<T*>(Find(typeid(T)));
  }

  /// Adds an instance under its own class; a second instance of a registered class is refused (logged)
  /// and deleted. Answers the instance that is registered under that class afterwards.
  I* Register(std::unique_ptr<I> instance, const char* what) {
    if (!instance) return nullptr;
    std::type_index key(typeid(*instance));
    if (I* existing = Find(key)) {
      eng::LogError(eng::Str(what, ": a second instance of ", key.name(), " was registered; the first one stays"));
      return existing;
    }
    I* raw = instance.get();
    m_entries.emplace_back(key, std::move(instance));
    return raw;
  }
  I* Register(std::unique_ptr<I> instance) { return Register(std::move(instance), "registry"); }

  /// Disposes the instance registered under `instance`'s class, removes it and deletes it. Never call it
  /// from inside the instance's own methods. A class that is not registered is the caller's error (logged).
  void Destroy(I* instance, const char* what = "registry") {
    if (!instance) return;
    std::type_index key(typeid(*instance));
    I* registered = Find(key);
    if (!registered) {
      eng::LogError(eng::Str(what, ": Destroy of ", key.name(), ", which is not registered"));
      return;
    }
    registered->Dispose();
    // The Dispose may have changed the list; take the entry out by key now.
    std::unique_ptr<I> owned = Take(key);
  }

  /// Disposes and deletes every instance, first registered first, then empties the registry.
  void Dispose() {
    while (!m_entries.empty()) {
      std::type_index key = m_entries.front().first;
      m_entries.front().second->Dispose();
      std::unique_ptr<I> owned = Take(key);
    }
  }

  size_t size() const { return m_entries.size(); }

 private:
  I* Find(std::type_index key) const {
    for (auto& [k, p] : m_entries)
      if (k == key) return p.get();
    return nullptr;
  }
  std::unique_ptr<I> Take(std::type_index key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->first == key) {
        std::unique_ptr<I> owned = std::move(it->second);
        m_entries.erase(it);
        return owned;
      }
    }
    return nullptr;
  }

  std::vector<std::pair<std::type_index, std::unique_ptr<I>>> m_entries;
};

}  // namespace mossgrove
