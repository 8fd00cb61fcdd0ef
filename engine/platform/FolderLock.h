#pragma once
// FolderLock keeps one running game per preference folder: it holds an exclusive lock (flock) on a lock
// file in the folder for as long as it lives. A second game on the same folder finds it Busy and must not
// start, or two games would write the same saves and drop each other's. The lock goes with the process, so
// a killed game never leaves the folder locked; the file itself stays and is harmless.
#include <filesystem>
#include <string>

namespace eng {

class FolderLock {
 public:
  enum class State {
    Held,         // this process holds the lock
    Busy,         // another process holds it
    Failed,       // the lock file cannot be opened (error() says why)
    Unsupported,  // the file opened but its file system does not lock (error() says why); nothing is held
  };

  /// Tries once, at once, without waiting.
  FolderLock(const std::filesystem::path& folder, const std::string& fileName);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return m_state; }
  const std::filesystem::path& file() const { return m_file; }
  const std::string& error() const { return m_error; }

 private:
  std::filesystem::path m_file;
  State m_state = State::Failed;
  std::string m_error;
  int m_fd = -1;
};

}  // namespace eng
