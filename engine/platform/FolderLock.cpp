/*
 * Opens the lock file and asks for the lock without waiting in the constructor; the destructor
 * closes the descriptor, which gives the lock up.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

FolderLock::FolderLock(const std::filesystem::path& folder, const std::string& fileName)
    : m_file(folder / fileName) {
  m_fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_fd < 0) {
    m_state = State::Failed;
    m_error = std::strerror(errno);
    return;
  }
  int rc;
  do {
    rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    m_state = State::Held;
    return;
  }
  m_state = errno == EWOULDBLOCK ? State::Busy : State::Unsupported;
  // State and text are both taken from errno before close, which may change it.
  m_error = std::strerror(errno);
  ::close(m_fd);
  m_fd = -1;
}

FolderLock::~FolderLock() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace eng
