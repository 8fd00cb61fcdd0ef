/*
 * Reads a record's cells as numbers, vectors and lists, and logs each bad one without stopping the
 * load. The readers take their text through Cell and their values from CSVHelper's lenient rules,
 * so a fault changes only the log, never the value returned. ReportFault names the place by the
 * table in t_table, which a TableScope sets while a table is read, and by the record's own row.
 */
#include "game/data/CSVData.h"

namespace mossgrove {
namespace {

// The table whose rows are being read. Each thread keeps its own, so tables read on two threads at once
// name themselves correctly.
thread_local std::string_view t_table;

// One number: the value, or 0 with a fault line when the text is neither blank nor a number.
template <class Try>
auto CheckedNumber(const CSVData<>& record, std::string_view text, std::string_view column, Try tryParse,
                   std::string_view what) {
  auto value = tryParse(text);
  if (!value && !CSVHelper::IsBlank(text))
    record.ReportFault(eng::Str(column, " \"", text, "\" is not ", what, "; it reads as 0"));
  return value.value_or(0);
}

// Only reports; the caller parses the list separately. "3~x~5" logs item 2 and still reads as 3,
// 0, 5. Blank items pass without a line.
template <class Try>
void CheckListItems(const CSVData<>& record, std::string_view text, std::string_view column, Try tryParse,
                    std::string_view what) {
  const auto items = CSVHelper::Split(text, CSVHelper::kTilde);
  for (size_t p = 0; p < items.size(); ++p)
    if (!CSVHelper::IsBlank(items[p]) && !tryParse(items[p]))
      record.ReportFault(eng::Str(column, " \"", text, "\": item ", p + 1, " \"", items[p], "\" is not ",
                                  what, "; it reads as 0"));
}

constexpr std::string_view kUnsigned = "an unsigned number";
constexpr std::string_view kNumber = "a number";

}  // namespace

void CSVData<void>::Init(std::vector<std::string> cells) {
  // The cells must be stored before the id is read, because UIntCell looks them up in `data`.
  data = std::move(cells);
  id = data.empty() ? 0 : UIntCell(0, "id");
}

// Keeps the outer name so that scopes can nest. Only the view is stored, so the name's characters
// must outlive the scope.
CSVData<void>::TableScope::TableScope(std::string_view tableName) : m_previous(t_table) {
  t_table = tableName;
}
// Scopes must end in reverse order, on the thread that opened them.
CSVData<void>::TableScope::~TableScope() {
  t_table = m_previous;
}

void CSVData<void>::ReportFault(std::string_view what) const {
  if (t_table.empty())
    eng::LogError(eng::Str("record ", id, ": ", what));
  else
    eng::LogError(eng::Str("table ", t_table, " row ", row, ": ", what));
}

uint32_t CSVData<void>::UIntCell(size_t i, std::string_view column) const {
  return CheckedNumber(*this, Cell(i), column, CSVHelper::TryUInt32, kUnsigned);
}

int32_t CSVData<void>::IntCell(size_t i, std::string_view column) const {
  return CheckedNumber(*this, Cell(i), column, CSVHelper::TryInt32, kNumber);
}

float CSVData<void>::FloatCell(size_t i, std::string_view column) const {
  return CheckedNumber(*this, Cell(i), column, CSVHelper::TrySingle, kNumber);
}

eng::Vec3 CSVData<void>::VectorCell(size_t i, std::string_view column) const {
  const std::string_view text = Cell(i);
  const eng::Vec3 value = CSVHelper::TransToVector3(text);
  // Trimmed, so that "0" followed by a CR still means the zero vector and is not reported as one
  // part of three.
  if (CSVHelper::TrimSpace(text) == "0") return value;
  const auto parts = CSVHelper::Split(text, CSVHelper::kTilde);
  if (parts.size() < 3) {
    // Splitting a blank cell gives one empty piece, hence the explicit 0.
    ReportFault(eng::Str(column, " \"", text, "\" has ", CSVHelper::IsBlank(text) ? 0 : parts.size(),
                         " of its 3 parts; the missing ones read as 0"));
    return value;
  }
  // Parts after the third are ignored. A blank part is reported here, unlike a blank list item.
  for (size_t p = 0; p < 3; ++p)
    if (!CSVHelper::TrySingle(parts[p]))
      ReportFault(eng::Str(column, " \"", text, "\": part ", p + 1, " \"", parts[p], "\" is not ", kNumber,
                           "; it reads as 0"));
  return value;
}

std::vector<uint32_t> CSVData<void>::UIntListCell(size_t i, std::string_view column) const {
  CheckListItems(*this, Cell(i), column, CSVHelper::TryUInt32, kUnsigned);
  return CSVHelper::TransStrToUintList(Cell(i));
}

std::vector<int32_t> CSVData<void>::IntListCell(size_t i, std::string_view column) const {
  CheckListItems(*this, Cell(i), column, CSVHelper::TryInt32, kNumber);
  return CSVHelper::TransStrToIntList(Cell(i));
}

}  // namespace mossgrove
