#pragma once
// TypeKeyedRegistry<I> keeps one instance per class derived from I, keyed by the instance's own class, in
// the order they were registered. It is the shared machinery of CControllerContainer and CModelContainer;
// the registry owns its instances and deletes them when they are destroyed through it. A Dispose may itself
// destroy other registered instances (a battle controller destroying the board's controllers): every walk
// re-finds its entries instead of holding iterators, and nothing is deleted before the outermost walk
// ends. Main thread only.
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
      eng::LogError(
          eng::Str(what, ": a second instance of ", key.name(), " was registered; the first one stays"));
      return existing;
    }
    I* raw = instance.get();
    m_entries.emplace_back(key, std::move(instance));
    return raw;
  }
  I* Register(std::unique_ptr<I> instance) { return Register(std::move(instance), "registry"); }

  /// Disposes the instance registered under `instance`'s class, removes it and deletes it. Instances
  /// destroyed while another Destroy or Dispose is under way are deleted when the outermost one ends, so
  /// a Dispose that destroys the instances below it never meets a deleted one. A class that is not
  /// registered is the caller's error (logged).
  void Destroy(I* instance, const char* what = "registry") {
    if (!instance || IsRetired(instance)) return;
    I* registered = FindPointer(instance);
    std::type_index key = registered ? KeyOfEntry(registered) : std::type_index(typeid(*instance));
    if (!registered) registered = Find(key);
    if (!registered) {
      eng::LogError(eng::Str(what, ": Destroy of ", key.name(), ", which is not registered"));
      return;
    }
    ++m_depth;
    registered->Dispose();
    // The Dispose may have changed the list; take the entry out by key now.
    Retire(Take(key));
    --m_depth;
    if (m_depth == 0) m_retired.clear();
  }

  /// Disposes every instance, first registered first, then deletes them all and empties the registry.
  void Dispose() {
    ++m_depth;
    while (!m_entries.empty()) {
      std::type_index key = m_entries.front().first;
      m_entries.front().second->Dispose();
      Retire(Take(key));
    }
    --m_depth;
    if (m_depth == 0) m_retired.clear();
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

  I* FindPointer(const I* p) const {
    for (auto& [k, e] : m_entries)
      if (e.get() == p) return e.get();
    return nullptr;
  }
  std::type_index KeyOfEntry(const I* p) const {
    for (auto& [k, e] : m_entries)
      if (e.get() == p) return k;
    return typeid(void);
  }
  bool IsRetired(const I* p) const {
    for (auto& r : m_retired)
      if (r.get() == p) return true;
    return false;
  }
  void Retire(std::unique_ptr<I> p) {
    if (p) m_retired.push_back(std::move(p));
  }

  std::vector<std::pair<std::type_index, std::unique_ptr<I>>> m_entries;
  // Disposed instances waiting for the outermost Destroy or Dispose to end.
  std::vector<std::unique_ptr<I>> m_retired;
  int m_depth = 0;
};

}  // namespace mossgrove
