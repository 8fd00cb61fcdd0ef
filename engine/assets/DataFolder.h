#pragma once
// DataFolder is the read-only folder of built content, recognised by its version marker: a small JSON file
// at its top saying which data format it holds. The content builder writes the marker; the game checks it
// before reading any package and refuses a folder whose marker is missing or does not match, saying where
// it looked. Locate picks the folder from the candidates the program gathers (--data-dir, the
// MOSSGROVE_DATA environment variable, next to the executable, the installed data directory).
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// The data folder format this build reads; raised whenever the folder's layout or package format changes.
inline constexpr int kDataFolderFormat = 1;
/// The marker's file name, at the top of the data folder.
inline constexpr const char* kDataMarkerName = "mossgrove-data.json";

struct DataFolderCandidate {
  std::string path;
  std::string source;  // where the path came from, for the log: "--data-dir", "MOSSGROVE_DATA", ...
};

class DataFolder {
 public:
  /// The marker's text for a folder built by `builderVersion`.
  static std::string MarkerText(const std::string& builderVersion);
  /// Whether `folder` holds a marker for this build's format; the reason in `error` when it does not.
  static bool Check(const std::string& folder, std::string* error);
  /// The first candidate that exists as a folder decides: its path when its marker matches, else nothing
  /// (with one error line naming the folder, where it came from and what is wrong). A folder that exists
  /// but is stale is never passed over for a later one. When no candidate exists, one error line lists
  /// every place looked at.
  static std::optional<std::string> Locate(const std::vector<DataFolderCandidate>& candidates);
};

}  // namespace eng
