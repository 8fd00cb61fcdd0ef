/*
 * Writes and checks the JSON marker that ties a folder to a build, and picks the folder to use.
 * The marker's text and its check take both format numbers from the same two constants, so a
 * folder passes in another build only while both numbers agree. Locate leaves the verdict on an
 * existing folder to Check and puts the returned reason after the folder's path and source.
 */
#include "engine/assets/DataFolder.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/JsonReader.h"
#include "engine/assets/Package.h"
#include "engine/core/Log.h"

namespace eng {

std::string DataFolder::MarkerText(const std::string& builderVersion) {
  nlohmann::ordered_json marker;
  marker["format"] = kDataFolderFormat;
  marker["packageFormat"] = kPackageFormatVersion;
  // For people only: Check compares the two format numbers and ignores this entry.
  marker["builder"] = builderVersion;
  return marker.dump(2) + "\n";
}

bool DataFolder::Check(const std::string& folder, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::filesystem::path path = std::filesystem::path(folder) / kDataMarkerName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return fail(Str("has no version marker ", kDataMarkerName, "; it is not a built data folder"));
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) return fail(Str("its version marker ", path.string(), " cannot be read"));
  std::string text;
  // At most eight full chunks, 8192 bytes, are kept, so a huge file costs little.
  char chunk[1024];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, probe)) > 0 && text.size() < 8192) text.append(chunk, n);
  std::fclose(probe);
  std::string why;
  auto marker = JsonReader::TryParse(text, &why, 8192, 8);
  if (!marker || !marker->is_object())
    return fail(Str("its version marker ", path.string(), " is not a JSON object"));
  // A missing key or a non-integer value becomes -1, which cannot equal data format 1; the message
  // then shows that -1.
  auto number = [&](const char* key) -> long long {
    auto it = marker->find(key);
    return it != marker->end() && it->is_number_integer() ? it->get<long long>() : -1;
  };
  if (number("format") != kDataFolderFormat || number("packageFormat") != kPackageFormatVersion)
    return fail(Str("holds data format ", number("format"), " with package format ", number("packageFormat"),
                    "; this game reads data format ", kDataFolderFormat, " with package format ",
                    kPackageFormatVersion, " (rebuild the content)"));
  return true;
}

std::optional<std::string> DataFolder::Locate(const std::vector<DataFolderCandidate>& candidates) {
  std::string looked;
  for (const auto& c : candidates) {
    if (c.path.empty()) continue;
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined counts as absent.
    if (!std::filesystem::is_directory(c.path, ec)) {
      looked += Str(looked.empty() ? "" : ", ", c.path, " (", c.source, ")");
      continue;
    }
    std::string error;
    if (!Check(c.path, &error)) {
      LogError(Str("data folder ", c.path, " (", c.source, ") ", error));
      return std::nullopt;
    }
    LogInfo(Str("data folder ", c.path, " (", c.source, ")"));
    return c.path;
  }
  LogError(Str("no data folder found; looked in ", looked.empty() ? "no place" : looked));
  return std::nullopt;
}

}  // namespace eng
