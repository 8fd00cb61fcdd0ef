#pragma once
// PackageWriter makes asset packages for the content builder and the tests: a zip with package.json and
// one payload, byte-for-byte the same for the same input (entries sorted by name, a fixed 1980-01-01 time
// stamp, fixed file attributes, fixed compression). Pictures and OGG sound are stored as they are (they
// are compressed already), and so are font faces (they deflate little and are read at start); everything
// else is deflated.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PackageKind.h"

namespace eng {

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> bytes;
  bool compress = true;
};

class PackageWriter {
 public:
  /// A package of one asset. Empty (logged) when libzip fails.
  static std::vector<uint8_t> Build(PackageKind kind, std::string_view payloadName,
                                    const std::vector<uint8_t>& payload);
  /// The package.json text for a kind and payload name.
  static std::string ManifestText(PackageKind kind, std::string_view payloadName, int format);
  /// A zip of any entries, with the same fixed stamps; for tools and for tests of broken packages.
  static std::vector<uint8_t> BuildZip(std::vector<ZipEntry> entries);
};

}  // namespace eng
