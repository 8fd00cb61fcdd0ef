#pragma once
// BuildManifest is the content builder's memory between runs, kept in the data folder as
// ".content-manifest.json": a fingerprint per input file (with the size and time it had, so an unchanged
// file is not read again) and, per output, the key of the inputs it was made from. An output whose key is
// unchanged and whose file is still there as written is not rebuilt. Owned by one ContentBuilder run.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace content {

struct FileStamp {
  uint64_t size = 0;
  int64_t mtime = 0;  // nanoseconds
  std::string hash;
};

struct OutputRecord {
  std::string key;     // fingerprint of everything the output was made from
  std::string source;  // the source (relative to assets/) that made it
  uint64_t size = 0;   // size as written, to notice a damaged or replaced file
};

class BuildManifest {
 public:
  static constexpr const char* kFileName = ".content-manifest.json";

  /// Reads the manifest; an absent or unreadable one is empty (everything gets built).
  static BuildManifest Load(const std::filesystem::path& file);
  /// Writes it atomically (temporary file, then rename).
  bool Save(const std::filesystem::path& file) const;

  /// The fingerprint of a file, from the recorded one when size and time are unchanged; records it in
  /// `next`. Nothing when the file cannot be read.
  std::optional<std::string> HashFile(const std::filesystem::path& path, const std::string& key,
                                      BuildManifest& next) const;

  std::map<std::string, FileStamp> files;
  std::map<std::string, OutputRecord> outputs;
};

}  // namespace content
