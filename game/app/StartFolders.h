#pragma once
// The start's checks of the folders and files that the command line names, or their defaults. None of them
// throws: each answers the message to stop with, naming the path, the option it came from and what is
// wrong, and the program ends with a non-zero status.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/FolderLock.h"

namespace mossgrove {

struct ProgramOptions;

/// The exit status of a start stopped by a folder or file it cannot use.
constexpr int kExitStartFailed = 1;
/// The exit status of a start stopped because a game already runs on the same preference folder.
constexpr int kExitAlreadyRunning = 3;
/// The lock file in the preference folder held by the running game.
constexpr const char* kInstanceLockName = "mossgrove.lock";

/// Makes the preference folder when missing; a message when it cannot be made or is not a folder.
/// `from` names where the folder came from ("--pref-dir" or the default).
std::optional<std::string> PreparePrefFolder(const std::string& folder, const std::string& from);
/// A message when the data folder given with --data-dir is missing or cannot be checked.
std::optional<std::string> CheckDataDirOption(const std::string& folder);

/// The preference folder (empty when the system gives none, which stops the start): made when missing, locked
/// for this game, its log file (or --log-file) opened and its store read and installed. The exit status to
/// end with when the start cannot go on (the log says why and what to do); none to go on.
std::optional<int> OpenPrefFolder(const ProgramOptions& options, const std::string& prefDir,
                                  std::unique_ptr<eng::FolderLock>& lock);

/// Whatever way the run ends, the store is closed and the log file let go.
class StartRunEnd {
 public:
  StartRunEnd() = default;
  StartRunEnd(const StartRunEnd&) = delete;
  StartRunEnd& operator=(const StartRunEnd&) = delete;
  ~StartRunEnd();
};

}  // namespace mossgrove
