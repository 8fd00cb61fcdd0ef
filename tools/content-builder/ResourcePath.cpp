/*
 * Maps resource paths onto data-folder file names and reads source files for the converters. A
 * path is checked part by part, then byte by byte, and only then lower-cased and given the
 * extension, so a caller gets either a usable name or a BuildError that names its source.
 */
#include "tools/content-builder/ResourcePath.h"

#include <fstream>
#include <iterator>

#include "tools/content-builder/BuildError.h"

namespace content {

// Only A to Z change, whatever the locale; other bytes pass through as they are.
std::string ResourcePath::Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string ResourcePath::DataFile(const std::string& source, const std::string& resource) {
  size_t start = 0;
  for (;;) {
    size_t end = resource.find('/', start);
    std::string_view part =
        std::string_view(resource).substr(start, end == std::string::npos ? end : end - start);
    // An empty last part counts too: for "a/" the second round starts at index 2, finds no slash
    // and takes an empty part. An empty resource fails the same way.
    if (part.empty() || part == "." || part == "..")
      throw BuildError(
          source, "makes the resource path \"" + resource + "\", which has an empty, \".\" or \"..\" part");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (char c : resource) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e || c == '\\' || c == ':' || c == '"' || c == '*' || c == '?' || c == '<' ||
        c == '>' || c == '|')
      throw BuildError(source, "makes the resource path \"" + resource +
                                   "\"; resource paths use printable ASCII without \\ : \" * ? < > |");
  }
  return Lower(resource) + kExtension;
}

// Works on the spelling of the two paths without asking the disk, so `path` should be built from
// the same `root`.
std::string ResourcePath::Relative(const std::filesystem::path& path, const std::filesystem::path& root) {
  return path.lexically_relative(root).generic_string();
}

std::vector<uint8_t> ResourcePath::ReadFile(const std::string& source, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError(source, "cannot be read (" + path.string() + ")");
  // An empty file yields an empty vector, not an error.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw BuildError(source, "cannot be read (" + path.string() + ")");
  return bytes;
}

}  // namespace content
