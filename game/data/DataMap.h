#pragma once
// DataMap<T> is one loaded table: its records by id, enumerated in table order (the home course list and
// other readers list records the way the table lists them). Records are shared, so a holder of the current
// course (CStageCourseModel) keeps its record valid after the table is loaded again; the map itself is
// never changed once it has been handed out. Lookup is O(1), enumeration O(n).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mossgrove {

template <class T>
class DataMap {
 public:
  using Entry = std::shared_ptr<const T>;

  size_t size() const { return m_rows.size(); }
  bool empty() const { return m_rows.empty(); }
  bool Contains(uint32_t id) const { return m_index.count(id) != 0; }
  /// The record with this id, or null (a missing id is a data error the caller reports).
  const T* Find(uint32_t id) const {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : m_rows[it->second].get();
  }
  /// The same record as a shared handle that outlives the map.
  Entry Get(uint32_t id) const {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : m_rows[it->second];
  }
  /// Records in table order.
  auto begin() const { return m_rows.cbegin(); }
  auto end() const { return m_rows.cend(); }
  const Entry& at(size_t position) const { return m_rows.at(position); }

  /// Adds a record under its id; false (and nothing added) when the id is already there.
  bool Add(std::shared_ptr<const T> record) {
    if (!record || !m_index.emplace(record->id, m_rows.size()).second) return false;
    m_rows.push_back(std::move(record));
    return true;
  }

 private:
  std::vector<Entry> m_rows;
  std::unordered_map<uint32_t, size_t> m_index;
};

}  // namespace mossgrove
