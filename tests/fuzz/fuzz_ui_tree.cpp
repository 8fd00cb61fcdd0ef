// Fuzzes the UI tree reader: JSON text through the package's tree check and then built into a canvas
// object tree, as a screen's panel is. A tree it builds has at most kMaxElements objects; building and
// destroying it leaks nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/Package.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTreeReader.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

size_t CountObjects(eng::Transform* t) {
  size_t n = 1;
  for (int i = 0; i < t->childCount(); ++i) n += CountObjects(t->GetChild(i));
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogLevel(eng::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const eng::Package package{eng::PackageKind::Ui, 1, "fuzz.json", std::vector<uint8_t>(data, data + size)};
  auto tree = eng::AssetDecoder::ReadUiTree(package, "fuzz");
  if (!tree) return 0;
  eng::ui::UiTreeOptions options;
  options.label = "fuzz";
  auto root = eng::ui::UiTreeReader::Build(*tree, options);
  if (root) fuzzcheck::Require(CountObjects(root->transform()) <= eng::ui::UiTreeReader::kMaxElements);
  return 0;
}
