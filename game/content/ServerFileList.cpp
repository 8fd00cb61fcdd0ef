/*
 * Walks the text line by line, strips the folder and the extension, and keeps the names that
 * IsTextureName accepts, in order of first appearance. It works on views into the caller's text
 * and copies a name only when it is kept.
 */
#include "game/content/ServerFileList.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace mossgrove {

bool ServerFileList::IsTextureName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return false;
  // With no dot or slash allowed, a name cannot lead to another folder.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::vector<std::string> ServerFileList::TextureNames(std::string_view text) {
  static constexpr std::string_view kPrefix = "Textures/";
  static constexpr std::string_view kSuffix = ".png";
  std::vector<std::string> names;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // The last line needs its own case: npos + 1 wraps to 0, and the same text would be read
    // forever.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The length test comes first, since the suffix position would wrap below zero on a short
    // line. It also demands a name: "Textures/.png" has 9 + 4 = 13 characters and is passed over.
    if (line.size() <= kPrefix.size() + kSuffix.size() || line.substr(0, kPrefix.size()) != kPrefix ||
        line.substr(line.size() - kSuffix.size()) != kSuffix)
      continue;
    const std::string_view name = line.substr(kPrefix.size(), line.size() - kPrefix.size() - kSuffix.size());
    if (!IsTextureName(name)) {
      eng::LogWarning("The content server names a picture that is not a plain name; it is not fetched: " +
                      std::string(line.substr(0, 200)));
      continue;
    }
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    // Tested after the duplicate check, so repeating a known name in a full list does not end the
    // reading.
    if (names.size() >= kMaxNames) {
      eng::LogWarning(
          eng::Str("The content server names more than ", kMaxNames, " pictures; the rest are not fetched"));
      break;
    }
    names.emplace_back(name);
  }
  return names;
}

}  // namespace mossgrove
