// Fuzzes the player record's text: any input either is refused or gives a record whose written text reads
// back to the same text (so a saved record always loads as it was saved).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/DataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  using namespace mossgrove;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  auto data = DataJson::FromText(text);
  if (!data) return 0;
  // The rules that index the record's lists must cope with whatever lengths it has.
  for (uint32_t course = 0; course < 80; course += 7) data->Stages.GetCourse(course);
  data->CheckViewAd(0);
  data->CheckOpenNewCharacter();
  const std::string written = DataJson::ToText(*data);
  auto again = DataJson::FromText(written);
  if (!again || DataJson::ToText(*again) != written) __builtin_trap();
  return 0;
}
