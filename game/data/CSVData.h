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
// rows with the same id, reporting the second. A table holds at most kMaxRows records: the rows after
// that are not read, and one line says how many were left. Records read their number and vector cells
// through the cell readers below, which keep the lenient rule (a bad number reads as 0, missing vector
// parts read as 0) and log each such cell with table, row and column. A record type may add a check of
// the whole table (static CheckTable(map, tableName)), run once the rows are read. Row numbers count the
// header as row 1. Parsing runs on the calling thread and finishes before the call returns; maps are read
// on the main thread only.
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
#include "game/util/GameState.h"

namespace mossgrove {

template <class T = void>
class CSVData;

template <>
class CSVData<void> {
 public:
  /// Cells the record reads; a shorter row is reported and skipped.
  static constexpr size_t kCells = 1;
  /// Records a table may hold; the rows after them are reported and not read.
  static constexpr size_t kMaxRows = 1000;

  uint32_t id = 0;
  std::vector<std::string> data;
  /// The row of the table text the record was read from (the header is row 1); 0 when built in code.
  size_t row = 0;

  CSVData() = default;
  virtual ~CSVData() = default;
  CSVData(const CSVData&) = default;
  CSVData& operator=(const CSVData&) = default;

  /// Stores the cells in `data` and reads `id` from cell 0 (0 when it is not a number).
  virtual void Init(std::vector<std::string> cells);

  /// Logs "table <name> row <n>: <what>" for this record ("record <id>: <what>" outside a table read).
  void ReportFault(std::string_view what) const;

  template <class T>
  using MapAction = std::function<void(std::shared_ptr<const DataMap<T>>)>;

  /// The row loop: parses a table text into a new map of T and hands it to `action`.
  template <class T>
  static void FormatData(std::string_view text, std::string_view tableName, const MapAction<T>& action);
  /// The same for rows already split into cells; element 0 is the header, no row is blank.
  template <class T>
  static void FormatData(const FileStreamHolder& holder, std::string_view tableName,
                         const MapAction<T>& action);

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
  std::string_view Cell(size_t i) const {
    return i < data.size() ? std::string_view(data[i]) : std::string_view();
  }

  // Cell readers: the CSVHelper rules, plus one log line "table <name> row <n>: <column> ..." for text in
  // a number cell (it reads as 0) or a vector with fewer than three parts (they read as 0). A blank
  // number cell reads as 0 without a line.
  uint32_t UIntCell(size_t i, std::string_view column) const;
  int32_t IntCell(size_t i, std::string_view column) const;
  float FloatCell(size_t i, std::string_view column) const;
  eng::Vec3 VectorCell(size_t i, std::string_view column) const;
  std::vector<uint32_t> UIntListCell(size_t i, std::string_view column) const;
  std::vector<int32_t> IntListCell(size_t i, std::string_view column) const;

  /// While alive, the records Init reads name this table in their fault lines.
  class TableScope {
   public:
    explicit TableScope(std::string_view tableName);
    ~TableScope();
    TableScope(const TableScope&) = delete;
    TableScope& operator=(const TableScope&) = delete;

   private:
    std::string_view m_previous;
  };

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
  static std::shared_ptr<const T> Get(uint32_t recordId) {
    return m_dataMap ? m_dataMap->Get(recordId) : nullptr;
  }

  /// Parses the text, stores the result as the map of T (replacing any earlier one), then calls `loaded`.
  static void InitDataMap(std::string_view dataText, const std::function<void()>& loaded = {},
                          std::string_view tableName = {}) {
    GetDataMap<T>(
        dataText, [](std::shared_ptr<const DataMap<T>> map) { SetDataMap(std::move(map)); }, tableName);
    if (loaded) loaded();
  }
  static void InitDataMap(const FileStreamHolder& holder, const std::function<void()>& loaded = {},
                          std::string_view tableName = {}) {
    GetDataMap<T>(
        holder, [](std::shared_ptr<const DataMap<T>> map) { SetDataMap(std::move(map)); }, tableName);
    if (loaded) loaded();
  }
  /// Forgets the loaded map (dataMap() is null again). For process shutdown and tests.
  static void ResetDataMap() { m_dataMap.reset(); }

 private:
  // The first map of T also puts the table on the game state list: the reset forgets it.
  static void SetDataMap(std::shared_ptr<const DataMap<T>> map) {
    static const bool listed = (GameStateList::Add(DemangledName(typeid(T)) + "::m_dataMap", &ResetDataMap,
                                                   [] { return m_dataMap == nullptr; }),
                                true);
    (void)listed;
    m_dataMap = std::move(map);
  }

  inline static std::shared_ptr<const DataMap<T>> m_dataMap;
};

// Builds one map, row by row, remembering where each id was first seen for the repeat report.
template <class T>
class CSVData<void>::RowReader {
 public:
  explicit RowReader(std::string_view tableName)
      : m_table(tableName), m_scope(tableName), m_map(std::make_shared<DataMap<T>>()) {}

  /// False once the table holds kMaxRows records; later rows are only counted.
  bool HasRoom() const { return m_map->size() < T::kMaxRows; }

  void Add(std::vector<std::string> cells, size_t rowNumber) {
    if (cells.size() < T::kCells) {
      eng::LogError(eng::Str("table ", m_table, " row ", rowNumber, ": ", cells.size(), " cells, ", T::kCells,
                             " expected"));
      return;
    }
    auto record = std::make_shared<T>();
    record->row = rowNumber;
    record->Init(std::move(cells));
    auto [it, fresh] = m_firstRow.emplace(record->id, rowNumber);
    if (!fresh) {
      eng::LogError(eng::Str("table ", m_table, " row ", rowNumber, ": id ", record->id, " repeats row ",
                             it->second, "; the first row is kept"));
      return;
    }
    m_map->Add(std::move(record));
  }
  /// Reports the rows left unread, runs the record type's check of the whole table and hands the map on.
  std::shared_ptr<const DataMap<T>> Take(size_t unreadRows, size_t firstUnreadRow) {
    if (unreadRows > 0)
      eng::LogError(eng::Str("table ", m_table, ": more than ", T::kMaxRows, " rows; the ", unreadRows,
                             " rows from row ", firstUnreadRow, " on are not read"));
    if constexpr (requires { T::CheckTable(*m_map, m_table); }) T::CheckTable(*m_map, m_table);
    return std::move(m_map);
  }

 private:
  std::string_view m_table;
  TableScope m_scope;
  std::shared_ptr<DataMap<T>> m_map;
  std::unordered_map<uint32_t, size_t> m_firstRow;
};

template <class T>
void CSVData<void>::FormatData(std::string_view text, std::string_view tableName,
                               const MapAction<T>& action) {
  static_assert(std::is_base_of_v<CSVData<void>, T> && std::is_default_constructible_v<T>);
  RowReader<T> reader(tableName);
  size_t unread = 0, firstUnread = 0;
  // Rows are taken one at a time, so the rows past the cap cost one scan and nothing else.
  size_t start = text.find('\n'), rowNumber = 1;
  while (start != std::string_view::npos) {
    ++start;
    ++rowNumber;
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end;
    if (CSVHelper::IsBlank(line)) continue;
    if (!reader.HasRoom()) {
      if (unread++ == 0) firstUnread = rowNumber;
      continue;
    }
    reader.Add(CSVHelper::StringToCells(line), rowNumber);
  }
  auto map = reader.Take(unread, firstUnread);
  if (action) action(std::move(map));
}

template <class T>
void CSVData<void>::FormatData(const FileStreamHolder& holder, std::string_view tableName,
                               const MapAction<T>& action) {
  static_assert(std::is_base_of_v<CSVData<void>, T> && std::is_default_constructible_v<T>);
  RowReader<T> reader(tableName);
  size_t i = 1;
  for (; i < holder.elements.size() && reader.HasRoom(); ++i) reader.Add(holder.elements[i].content, i + 1);
  auto map = reader.Take(holder.elements.size() > i ? holder.elements.size() - i : 0, i + 1);
  if (action) action(std::move(map));
}

}  // namespace mossgrove
