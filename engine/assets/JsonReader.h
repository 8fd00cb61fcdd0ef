#pragma once
// JsonReader parses JSON from outside (package.json, data and UI assets, glTF's JSON chunk, recipes) with a
// size cap and a nesting cap, so a hostile file can neither exhaust memory nor the stack of anything that
// walks the tree recursively afterwards. Faults are one error line "<label>: <what>" and no value.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLimits.h"

namespace eng {

class JsonReader {
 public:
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view label,
                                             size_t maxBytes = AssetLimits::kMaxJsonBytes,
                                             int maxDepth = AssetLimits::kMaxJsonDepth);
  static std::optional<nlohmann::json> Parse(const std::vector<uint8_t>& bytes, std::string_view label,
                                             size_t maxBytes = AssetLimits::kMaxJsonBytes,
                                             int maxDepth = AssetLimits::kMaxJsonDepth) {
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), label, maxBytes,
                 maxDepth);
  }
  /// Same rules, but returns the reason instead of logging it (for tools that report in their own words).
  static std::optional<nlohmann::json> TryParse(std::string_view text, std::string* error, size_t maxBytes,
                                                int maxDepth);
};

}  // namespace eng
