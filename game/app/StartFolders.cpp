/*
 * Takes a start from a folder name to a locked, logged and loaded preference folder, or to a
 * reason to stop. OpenPrefFolder works in a fixed order: the folder is made, the lock taken, the
 * log file set, the store read and then installed. A failure that stops the start returns an exit
 * status before the later steps run. The lock is handed to the caller, while the log file and the
 * installed store are shared by the whole program until StartRunEnd lets them go.
 */
#include "game/app/StartFolders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/ProgramOptions.h"

namespace mossgrove {
namespace fs = std::filesystem;

std::optional<std::string> PreparePrefFolder(const std::string& folder, const std::string& from) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // When creation failed, the short circuit keeps its error in ec for the message. Otherwise
  // is_directory writes ec anew, and a false answer with a clear ec becomes "it is not a folder".
  if (!ec && fs::is_directory(folder, ec)) return std::nullopt;
  return eng::Str("the preference folder ", folder, " (", from,
                  ") cannot be used: ", ec ? ec.message() : std::string("it is not a folder"),
                  "; choose a folder this user can write with --pref-dir");
}

std::optional<std::string> CheckDataDirOption(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return std::nullopt;
  // An error other than a missing path, such as a denied permission on a parent folder, falls
  // through to the message that carries the system's own reason.
  if (!ec || ec == std::errc::no_such_file_or_directory)
    return eng::Str("data folder ", folder, " (--data-dir) does not exist");
  return eng::Str("data folder ", folder, " (--data-dir) cannot be checked: ", ec.message());
}

namespace {
// What to do about a preference folder this user cannot use.
std::string OwnershipFix(const std::string& prefDir) {
  return eng::Str(
      "Make it readable and writable for this user (a run under sudo leaves it owned by root: "
      "sudo chown -R \"$USER\" ",
      prefDir, "), or start with another --pref-dir.");
}
}  // namespace

std::optional<int> OpenPrefFolder(const ProgramOptions& options, const std::string& prefDir,
                                  std::unique_ptr<eng::FolderLock>& lock) {
  if (prefDir.empty()) {
    // Playing on with the progress in memory only would lose it at the end without a word.
    eng::LogError(
        "Mossgrove cannot start: this system gives no folder for the saves; start with --pref-dir DIR.");
    return kExitStartFailed;
  }
  if (auto error = PreparePrefFolder(prefDir, options.prefDir.empty() ? "the default" : "--pref-dir")) {
    eng::LogError(*error);
    return kExitStartFailed;
  }
  // The lock comes before the log file and the store, so a second start on this folder ends at the
  // Busy check without opening either. The caller must keep the lock object for as long as the
  // folder is in use.
  lock = std::make_unique<eng::FolderLock>(prefDir, kInstanceLockName);
  if (lock->state() == eng::FolderLock::State::Busy) {
    eng::LogError(eng::Str("Mossgrove is already running with the preference folder ", prefDir, " (it holds ",
                           lock->file().string(),
                           "); close that game first, or start with another --pref-dir"));
    return kExitAlreadyRunning;
  }
  if (lock->state() == eng::FolderLock::State::Failed) {
    eng::LogError(eng::Str("Mossgrove cannot start: the lock file ", lock->file().string(),
                           " cannot be opened: ", lock->error(), ". Nothing was changed. ",
                           OwnershipFix(prefDir)));
    return kExitStartFailed;
  }
  // A log file named with --log-file must open or the start ends. Failure of the default one in
  // the preference folder is only a warning.
  if (!options.logFile.empty()) {
    if (!eng::SetLogFile(options.logFile)) {
      eng::LogError(eng::Str("the log file ", options.logFile,
                             " (--log-file) cannot be opened: ", std::strerror(errno)));
      return kExitStartFailed;
    }
  } else {
    const std::string logFile = (fs::path(prefDir) / "mossgrove.log").string();
    if (!eng::SetLogFile(logFile, eng::LogFileLinks::Replace))
      eng::LogWarning(eng::Str("cannot write the log file ", logFile, ": ", std::strerror(errno)));
  }
  // This warning waits until the log file has been set, so that it can be written there too.
  if (lock->state() == eng::FolderLock::State::Unsupported)
    eng::LogWarning(eng::Str("the lock file ", lock->file().string(), " cannot be locked (", lock->error(),
                             "); nothing stops a second game on this folder"));
  auto store = std::make_unique<eng::PreferenceStore>(prefDir);
  if (store->loadReport().source == eng::PreferenceStore::Source::Unavailable) {
    eng::LogError(eng::Str("Mossgrove cannot start: ", store->loadReport().failure, ". Nothing was changed. ",
                           OwnershipFix(prefDir)));
    return kExitStartFailed;
  }
  eng::PreferenceStore::Install(std::move(store));
  return std::nullopt;
}

// The store goes first, so anything logged while it closes still has the log file. Locals are
// destroyed in reverse order, so a caller that declares the lock before this object closes the
// store while the folder is still locked.
StartRunEnd::~StartRunEnd() {
  eng::PreferenceStore::Install(nullptr);
  eng::SetLogFile("");
}

}  // namespace mossgrove
