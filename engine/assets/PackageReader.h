#pragma once
// PackageReader opens asset packages: a zip held in memory, opened read-only with libzip's consistency
// checks and never extracted, that must hold exactly package.json and one payload. Every fault (missing
// or unreadable file, truncated or corrupt zip, extra or missing entries, encrypted entries, oversized
// entries, a package.json of the wrong shape, an unknown kind or format, a payload name the kind does not
// allow, a CRC mismatch) gives one error line "package <label>: <what is wrong>" and no package.
// Stateless and safe to call from the loader's worker thread.
//
// A package file may also be mapped (MapFile) and opened in place (OpenMapped): a payload stored without
// compression is then handed on as a view into the mapping, found through its local header (offset and
// lengths checked against the central directory and the file), its CRC checked, and the pages that check
// read given back, so only what the payload's user then reads is resident. A deflated payload is copied
// out as Open does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Package.h"
#include "engine/core/MappedFile.h"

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
  /// Maps a whole file of at most `maxBytes` (read into memory where mapping is not available); nothing
  /// (logged, as ReadFile) when it is missing, unreadable or larger.
  static std::shared_ptr<const MappedFile> MapFile(const std::string& path,
                                                   size_t maxBytes = kDefaultMaxFileBytes);
  /// Opens a package from a mapped file with every check Open makes; a package of another kind than
  /// `expected` (when given) is refused as OpenAs does.
  static std::optional<MappedPackage> OpenMapped(const std::shared_ptr<const MappedFile>& file,
                                                 std::string_view label,
                                                 std::optional<PackageKind> expected = std::nullopt);
  static const size_t kDefaultMaxFileBytes;
};

}  // namespace eng
