/*
 * Opens with O_NOFOLLOW, and when that fails on a link, unlinks it and tries once more with
 * O_EXCL.
 */
#include "engine/core/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

int OpenOwnFileForAppend(const std::string& path, bool& replacedLink) {
  replacedLink = false;
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
  int fd = ::open(path.c_str(), kFlags, 0644);
  if (fd >= 0 || errno != ELOOP) return fd;
  struct stat st {};
  // ELOOP can also come from links in the folders above, and then nothing is removed.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    errno = ELOOP;
    return -1;
  }
  if (::unlink(path.c_str()) != 0) return -1;
  fd = ::open(path.c_str(), kFlags | O_EXCL, 0644);
  replacedLink = fd >= 0;
  return fd;
}

}  // namespace eng
