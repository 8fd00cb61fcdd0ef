#pragma once
// PackageReader opens asset packages: a zip held in memory, opened read-only with libzip's consistency
// checks and never extracted, that must hold exactly package.json and one payload. Every fault (missing
// or unreadable file, truncated or corrupt zip, extra or missing entries, encrypted entries, oversized
// entries, a package.json of the wrong shape, an unknown kind or format, a payload name the kind does not
// allow, a CRC mismatch) gives one error line "package <label>: <what is wrong>" and no package.
// Stateless and safe to call from the loader's worker thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Package.h"

namespace eng {

class PackageReader {
 public:
  /// Opens a package from bytes in memory; `label` (usually the file path) names it in log lines.
  static std::optional<Package> Open(const uint8_t* data, size_t size, std::string_view label);
  static std::optional<Package> Open(const std::vector<uint8_t>& bytes, std::string_view label) {
    return Open(bytes.data(), bytes.size(), label);
  }
  /// As Open, and refuses a package of any other kind ("package <label>: is a sound, not a texture").
  static std::optional<Package> OpenAs(const std::vector<uint8_t>& bytes, std::string_view label,
                                       PackageKind expected);
  /// Reads a whole file of at most `maxBytes`; nothing (logged) when it is missing, unreadable or larger.
  static std::optional<std::vector<uint8_t>> ReadFile(const std::string& path,
                                                      size_t maxBytes = kDefaultMaxFileBytes);
  static const size_t kDefaultMaxFileBytes;
};

}  // namespace eng
