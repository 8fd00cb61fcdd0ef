#pragma once
// JsonAssetConverter checks data and UI sources (JSON within the reader's size and nesting caps; a data
// asset is an object, a UI tree is elements with names and children) and wraps them, unchanged, in data or
// ui packages. Key order is kept as written.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PackageKind.h"

namespace content {

class JsonAssetConverter {
 public:
  static std::vector<uint8_t> Build(const std::string& source, const std::vector<uint8_t>& json,
                                    eng::PackageKind kind, const std::string& payloadName);
};

}  // namespace content
