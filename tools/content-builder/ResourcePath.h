#pragma once
// ResourcePath holds the data folder's path rule in one place for the builder: a resource path is lower
// cased and gets the platform extension ".android" ("resources/prefab/Node.x" becomes
// "resources/prefab/node.x.android"), exactly as the game's loader maps a requested path to a file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class ResourcePath {
 public:
  static constexpr const char* kExtension = ".android";
  /// The data-folder file for a resource path. Throws BuildError (naming `source`) for a path with
  /// characters outside printable ASCII, backslashes, empty parts, "." or "..".
  static std::string DataFile(const std::string& source, const std::string& resource);
  static std::string Lower(std::string_view text);
  /// A path relative to `root`, '/'-separated.
  static std::string Relative(const std::filesystem::path& path, const std::filesystem::path& root);
  /// Reads a whole file; throws BuildError naming `source` when it cannot.
  static std::vector<uint8_t> ReadFile(const std::string& source, const std::filesystem::path& path);
};

}  // namespace content
