#pragma once
// Package is one opened asset package: what package.json says (kind, format version, payload name) and the
// payload's bytes, read out of the zip in memory. PackageReader makes it; the owner (the loader's request,
// a test) keeps it as long as it needs the bytes. Decoding the payload is AssetDecoder's job.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  std::vector<uint8_t> payload;
};

/// The payload of a shared package as shared bytes, not a copy: the package lives as long as they do.
inline SharedBytes SharedPayload(const std::shared_ptr<const Package>& package) {
  if (!package) return {};
  return SharedBytes(package, package->payload.data(), package->payload.size());
}

}  // namespace eng
