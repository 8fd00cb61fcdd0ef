#pragma once
// Package is one opened asset package: what package.json says (kind, format version, payload name) and the
// payload's bytes: copied out of the zip (Open, or a deflated payload), or a view into the package file's
// mapping (OpenMapped on a stored payload), which keeps the mapping alive as long as any copy of the bytes
// lives. PackageReader makes it; decoding the payload is AssetDecoder's job.
#include <cstdint>
#include <string>

#include "engine/assets/PackageKind.h"
#include "engine/core/SharedBytes.h"

namespace eng {

/// The package format this build reads and writes (package.json "format").
inline constexpr int kPackageFormatVersion = 1;
/// The name of the manifest entry inside every package.
inline constexpr const char* kPackageManifestName = "package.json";

struct Package {
  PackageKind kind = PackageKind::Text;
  int formatVersion = kPackageFormatVersion;
  std::string payloadName;
  SharedBytes payload;
  /// True when the payload points into the package file's mapping rather than a copy of its own.
  bool payloadIsView() const { return payload.file() != nullptr; }
};
/// A package opened in place (PackageReader::OpenMapped).
using MappedPackage = Package;

}  // namespace eng
