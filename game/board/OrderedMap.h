#pragma once
// OrderedMap is the small keyed list the board keeps its graphs in: entries stay in the order they were
// first recorded (a node's links, the nodes in file order, the move targets), a key appears once, and
// setting an existing key replaces its value in place. Boards hold a few dozen entries, so lookups are a
// linear walk; iteration is the recorded order, which the route and highlight rules depend on.
#include <algorithm>
#include <utility>
#include <vector>

namespace mossgrove {

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }

  /// The value under `key`, or null.
  V* Find(const K& key) {
    for (auto& e : m_entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const K& key) const {
    for (auto& e : m_entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }

  /// Records `value` under `key`: appended when new, replaced in place (keeping its position) otherwise.
  V& Set(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return *v;
    }
    m_entries.emplace_back(key, std::move(value));
    return m_entries.back().second;
  }

  /// Removes `key`; false when it was not there.
  bool Erase(const K& key) {
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
  }
  void Clear() { m_entries.clear(); }

  auto begin() { return m_entries.begin(); }
  auto end() { return m_entries.end(); }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace mossgrove
