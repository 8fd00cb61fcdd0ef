// Fuzzes what the game reads from an HTTP body: the content server's configuration table (which replaces
// the packaged one only when it has records), its list of pictures, and a picture body. A picture name
// read from the list is always plain (so the address made from it stays under the server's folder), the
// list keeps its cap, and a decoded picture is as large as it says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/content/ServerFileList.h"
#include "game/data/CSVData.h"
#include "game/data/CSVGameConfig.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  using namespace mossgrove;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  CSVData<>::GetDataMap<CSV::CSVGameConfig>(text, [](std::shared_ptr<const DataMap<CSV::CSVGameConfig>> map) {
    fuzzcheck::Require(map && map->size() <= CSV::CSVGameConfig::kMaxRows);
  });
  const auto names = ServerFileList::TextureNames(text);
  fuzzcheck::Require(names.size() <= ServerFileList::kMaxNames);
  for (const auto& n : names)
    fuzzcheck::Require(ServerFileList::IsTextureName(n) && n.find('/') == std::string::npos);
  std::string error;
  if (auto image = eng::ImageCodec::TryDecodePng(bytes, size, fuzzcheck::kCaps, &error))
    fuzzcheck::Require(image->rgba.size() == size_t(image->width) * size_t(image->height) * 4);
  return 0;
}
