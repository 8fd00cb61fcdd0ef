// Fuzzes the table reader: any text as each game table, and as single cells for every cell rule. A table
// must never hold more rows than the text has or than its cap, nor a record fewer cells than its type
// reads; the checks of a whole table (links, faults) run on whatever was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVData.h"
#include "game/data/CSVGameConfig.h"
#include "game/data/CSVHelper.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVScene.h"
#include "game/data/CSVStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CSVTutorial.h"
#include "game/data/FileStreamHolder.h"

namespace {
using namespace mossgrove;

template <class T>
void Table(std::string_view text) {
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  CSVData<>::GetDataMap<T>(text, [&](std::shared_ptr<const DataMap<T>> map) {
    if (!map || map->size() >= lines || map->size() > T::kMaxRows) __builtin_trap();
    for (const auto& row : *map) {
      if (row->data.size() < T::kCells || map->Find(row->id) != row.get()) __builtin_trap();
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  Table<CSV::CSVCourse>(text);
  Table<CSV::CSVStage>(text);
  Table<CSV::CSVTutorial>(text);
  Table<CSV::CSVNodesOfStage>(text);
  Table<CSV::CSVTunnel>(text);
  Table<CSV::CSVScene>(text);
  Table<CSV::CSVGameConfig>(text);

  if (size <= 256) {
    CSVHelper::GetSingle(text);
    CSVHelper::GetDouble(text);
    CSVHelper::GetInt32(text);
    CSVHelper::GetUInt16(text);
    CSVHelper::TransToVector2(text);
    CSVHelper::TransToVector3(text, ",~");
    CSVHelper::TransToVector4(text);
    CSVHelper::TransToRect(text);
    CSVHelper::TransStrToColor(text);
    CSVHelper::TransStrToByteList(text);
    CSVHelper::TransStrToDoubleList(text);
    CSVHelper::TransStrToStringList(text);
    if (CSVHelper::TransRangeStrToUintList(text).size() > CSVHelper::kMaxRangeCount) __builtin_trap();
    FileStreamHolder holder;
    holder.Init({CSVHelper::StringToCells(text), CSVHelper::StringToCells(text)});
    CSVData<>::GetDataMap<CSV::CSVCourse>(holder, {});
  }
  return 0;
}
