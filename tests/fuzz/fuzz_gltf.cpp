// Fuzzes the template reader (glTF binary) and the template extras it reads. An input is one of:
//   a raw glTF binary (it starts with "glTF");
//   'E' and template extras JSON, which must write out and read back the same;
//   glTF JSON text, optionally "\nBIN:" and the binary chunk in hex, wrapped into a glTF binary, and
//   optionally ending in "\n!!" and byte patches (offset high, offset low, value) applied to that binary,
// so seeds can stay text and still reach deep into the format. Whatever the reader accepts keeps the
// promises of TemplateModel (every index in range).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/GltfReader.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/TemplateExtras.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetFixtures.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Read(const uint8_t* data, size_t size) {
  if (auto m = eng::GltfReader::Read(data, size, "fuzz")) fuzzcheck::CheckModel(*m);
}

Bytes Hex(std::string_view hex) {
  Bytes out;
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(uint8_t(hi * 16 + lo));
  }
  return out;
}

void Extras(std::string_view text) {
  auto json = eng::JsonReader::TryParse(text, nullptr, 1 << 16, 32);
  if (!json) return;
  eng::NodeExtras node;
  eng::MaterialExtras material;
  std::string error;
  if (eng::TemplateExtras::FromJson(*json, node, &error)) {
    eng::NodeExtras again;
    fuzzcheck::Require(eng::TemplateExtras::FromJson(eng::TemplateExtras::ToJson(node), again, &error));
  }
  eng::TemplateExtras::FromJson(*json, material, &error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogLevel(eng::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) {
    Read(data, size);
    return 0;
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == 'E') {
    Extras(text.substr(1));
    return 0;
  }
  std::string_view patches;
  if (const size_t at = text.rfind("\n!!"); at != std::string_view::npos) {
    patches = text.substr(at + 3);
    text = text.substr(0, at);
  }
  const size_t bin = text.find("\nBIN:");
  Bytes glb = fixtures::MakeGlb(std::string(text.substr(0, bin)),
                                bin == std::string_view::npos ? Bytes{} : Hex(text.substr(bin + 5)));
  for (size_t i = 0; i + 2 < patches.size(); i += 3) {
    const size_t at = (size_t(uint8_t(patches[i])) << 8 | uint8_t(patches[i + 1])) % glb.size();
    glb[at] = uint8_t(patches[i + 2]);
  }
  Read(glb.data(), glb.size());
  return 0;
}
