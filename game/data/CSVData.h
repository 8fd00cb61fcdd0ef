#pragma once
// CSVData<> is the base of every table record: the record's id (cell 0) and the row's cells as split
// (`data`), kept for the life of the map so records read their columns by position. CSVData<T> is the
// typed table of record type T: a static per-type map from id to record (`dataMap`), replaced as a whole
// on each load; maps of different types are independent. Records derive from CSVData<T> with themselves
// as T (class CSVCourse : public CSVData<CSVCourse>), declare how many cells they read (kCells) and a
// name for messages (kRecordName), and override Init: call the base first, then parse their columns.
//
// The row loop (FormatData) skips the header row and blank rows, skips and reports a row with fewer cells
// than its record reads ("table <name> row <n>: <m> cells, <k> expected"), and keeps the first of two
// rows with the same id, reporting the second. Row numbers count the header as row 1. Parsing runs on the
// calling thread and finishes before the call returns; maps are read on the main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/CSVHelper.h"
#include "game/data/DataMap.h"
#include "game/data/FileStreamHolder.h"

namespace mossgrove {

template <class T = void>
class CSVData;

template <>
class CSVData<void> {
 public:
  /// Cells the record reads; a shorter row is reported and skipped.
  static constexpr size_t kCells = 1;

  uint32_t id = 0;
  std::vector<std::string> data;

  CSVData() = default;
  virtual ~CSVData() = default;
  CSVData(const CSVData&) = default;
  CSVData& operator=(const CSVData&) = default;

  /// Stores the cells in `data` and reads `id` from cell 0 (0 when it is not a number).
  virtual void Init(std::vector<std::string> cells);

  template <class T>
  using MapAction = std::function<void(std::shared_ptr<const DataMap<T>>)>;

  /// The row loop: parses a table text into a new map of T and hands it to `action`.
  template <class T>
  static void FormatData(std::string_view text, std::string_view tableName, const MapAction<T>& action);
  /// The same for rows already split into cells; element 0 is the header, no row is blank.
  template <class T>
  static void FormatData(const FileStreamHolder& holder, std::string_view tableName, const MapAction<T>& action);

  /// Parses a table text into a new map of T for `action`; the stored map of T is not touched.
  template <class T>
  static void GetDataMap(std::string_view text, const MapAction<T>& action, std::string_view tableName = {}) {
    FormatData<T>(text, tableName.empty() ? DefaultTableName<T>() : tableName, action);
  }
  template <class T>
  static void GetDataMap(const FileStreamHolder& holder, const MapAction<T>& action,
                         std::string_view tableName = {}) {
    FormatData<T>(holder, tableName.empty() ? DefaultTableName<T>() : tableName, action);
  }

  /// The table's file name when the record type has one, else the record's own name.
  template <class T>
  static constexpr std::string_view DefaultTableName() {
    if constexpr (requires { T::fileName; })
      return T::fileName;
    else
      return T::kRecordName;
  }

 protected:
  /// Cell i of the row, or an empty cell when the row is shorter (records may be built by hand).
  std::string_view Cell(size_t i) const { return i < data.size() ? std::string_view(data[i]) : std::string_view(); }

 private:
  template <class T>
  class RowReader;
};

template <class T>
class CSVData : public CSVData<void> {
 public:
  /// The loaded map of T, or null before the first load. Holding the pointer keeps that map alive.
  static std::shared_ptr<const DataMap<T>> dataMap() { return m_dataMap; }
  /// One record of the loaded map; null when the table is not loaded or has no such id.
  static std::shared_ptr<const T> Get(uint32_t recordId) { return m_dataMap ? m_dataMap->Get(recordId) : nullptr; }

  /// Parses the text, stores the result as the map of T (replacing any earlier one), then calls `loaded`.
  static void InitDataMap(std::string_view dataText, const std::function<void()>& loaded = {},
                          std::string_view tableName = {}) {
    GetDataMap<T>(dataText, [](std::shared_ptr<const DataMap<T>> map) { m_dataMap = std::move(map); }, tableName);
    if (loaded) loaded();
  }
  static void InitDataMap(const FileStreamHolder& holder, const std::function<void()>& loaded = {},
                          std::string_view tableName = {}) {
    GetDataMap<T>(holder, [](std::shared_ptr<const DataMap<T>> map) { m_dataMap = std::move(map); }, tableName);
    if (loaded) loaded();
  }
  /// Forgets the loaded map (dataMap() is null again). For process shutdown and tests.
  static void ResetDataMap() { m_dataMap.reset(); }

 private:
  inline static std::shared_ptr<const DataMap<T>> m_dataMap;
};

// Builds one map, row by row, remembering where each id was first seen for the repeat report.
template <class T>
class CSVData<void>::RowReader {
 public:
  explicit RowReader(std::string_view tableName) : m_table(tableName), m_map(std::make_shared<DataMap<T>>()) {}

  void Add(std::vector<std::string> cells, size_t rowNumber) {
    if (cells.size() < T::kCells) {
      eng::LogError(eng::Str("table ", m_table, " row ", rowNumber, ": ", cells.size(), " cells, ", T::kCells,
                             " expected"));
      return;
    }
    auto record = std::make_shared<T>();
    record->Init(std::move(cells));
    auto [it, fresh] = m_firstRow.emplace(record->id, rowNumber);
    if (!fresh) {
      eng::LogError(eng::Str("table ", m_table, " row ", rowNumber, ": id ", record->id, " repeats row ",
                             it->second, "; the first row is kept"));
      return;
    }
    m_map->Add(std::move(record));
  }
  std::shared_ptr<const DataMap<T>> Take() { return std::move(m_map); }

 private:
  std::string_view m_table;
  std::shared_ptr<DataMap<T>> m_map;
  std::unordered_map<uint32_t, size_t> m_firstRow;
};

template <class T>
void CSVData<void>::FormatData(std::string_view text, std::string_view tableName, const MapAction<T>& action) {
  static_assert(std::is_base_of_v<CSVData<void>, T> && std::is_default_constructible_v<T>);
  RowReader<T> reader(tableName);
  const auto lines = CSVHelper::Split(text, "\n");
  for (size_t i = 1; i < lines.size(); ++i) {
    if (CSVHelper::IsBlank(lines[i])) continue;
    reader.Add(CSVHelper::StringToCells(lines[i]), i + 1);
  }
  if (action) action(reader.Take());
}

template <class T>
void CSVData<void>::FormatData(const FileStreamHolder& holder, std::string_view tableName,
                               const MapAction<T>& action) {
  static_assert(std::is_base_of_v<CSVData<void>, T> && std::is_default_constructible_v<T>);
  RowReader<T> reader(tableName);
  for (size_t i = 1; i < holder.elements.size(); ++i) reader.Add(holder.elements[i].content, i + 1);
  if (action) action(reader.Take());
}

}  // namespace mossgrove
