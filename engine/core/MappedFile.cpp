#include "engine/core/MappedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ENG_HAS_MMAP 1
#endif

namespace eng {
namespace {

std::string Reason(int err) {
  return std::generic_category().message(err);
}

#ifdef ENG_HAS_MMAP
int64_t ModifiedOf(const struct stat& st) {
#ifdef __APPLE__
  return static_cast<int64_t>(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}
#endif

}  // namespace

std::optional<std::vector<uint8_t>> MappedFile::ReadAll(const std::string& path, size_t maxBytes,
                                                        std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (error) *error = Str("cannot be opened (", Reason(errno), ")");
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n > 0) {
      if (bytes.size() + n > maxBytes) {
        if (error) *error = Str("is larger than the ", maxBytes, " bytes allowed");
        return std::nullopt;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) break;
  }
  if (std::ferror(file)) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

MappedFile::~MappedFile() {
  if (m_free) m_free();
}

std::shared_ptr<const MappedFile> MappedFile::FromBytes(std::vector<uint8_t> bytes) {
  std::shared_ptr<MappedFile> file(new MappedFile());
  file->m_bytes = std::move(bytes);
  file->m_data = file->m_bytes.data();
  file->m_size = file->m_bytes.size();
  return file;
}

std::shared_ptr<const MappedFile> MappedFile::Adopt(const uint8_t* data, size_t size,
                                                    std::function<void()> free) {
  std::shared_ptr<MappedFile> file(new MappedFile());
  file->m_data = data;
  file->m_size = data ? size : 0;
  file->m_free = std::move(free);
  return file;
}

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path, size_t maxBytes,
                                                   std::string* error, Mode mode) {
#ifdef ENG_HAS_MMAP
  if (mode == Mode::Map) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (error) *error = Str("cannot be opened (", Reason(errno), ")");
      return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int err = errno;
      ::close(fd);
      if (error) *error = S_ISREG(st.st_mode) ? Str("cannot be read (", Reason(err), ")") : "is not a file";
      return nullptr;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes) {
      ::close(fd);
      if (error) *error = Str("is larger than the ", maxBytes, " bytes allowed");
      return nullptr;
    }
    if (size == 0) {
      ::close(fd);
      return FromBytes({});
    }
    void* at = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    const int err = errno;
    ::close(fd);  // the mapping keeps the file
    if (at == MAP_FAILED) {
      if (error) *error = Str("cannot be mapped (", Reason(err), ")");
      return nullptr;
    }
    std::shared_ptr<MappedFile> file(new MappedFile());
    file->m_data = static_cast<const uint8_t*>(at);
    file->m_size = static_cast<size_t>(size);
    file->m_mapped = true;
    file->m_path = path;
    file->m_device = static_cast<uint64_t>(st.st_dev);
    file->m_inode = static_cast<uint64_t>(st.st_ino);
    file->m_modified = ModifiedOf(st);
    file->m_free = [at, length = file->m_size] { ::munmap(at, length); };
    return file;
  }
#endif
  (void)mode;
  auto bytes = ReadAll(path, maxBytes, error);
  return bytes ? FromBytes(std::move(*bytes)) : nullptr;
}

void MappedFile::Release(size_t offset, size_t length) const {
#ifdef ENG_HAS_MMAP
  if (!m_mapped || offset >= m_size || length == 0) return;
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t begin = offset / page * page;
  const size_t end = std::min(offset + std::min(length, m_size - offset), m_size);
  const size_t last = (end + page - 1) / page * page;  // the mapping covers whole pages
  // madvise takes a plain pointer; nothing is written through it
  ::madvise(const_cast<uint8_t*>(m_data) + begin, last - begin, MADV_DONTNEED);
#else
  (void)offset;
  (void)length;
#endif
}

SharedBytes MappedFile::View(const std::shared_ptr<const MappedFile>& file, size_t offset, size_t size) {
  SharedBytes view;
  if (!file) return view;
  offset = std::min(offset, file->m_size);
  view.m_data = std::shared_ptr<const uint8_t>(file, file->m_data + offset);
  view.m_size = std::min(size, file->m_size - offset);
  view.m_file = file.get();
  return view;
}

bool MappedFile::StillWhole(std::string* why) const {
#ifdef ENG_HAS_MMAP
  if (!m_mapped) return true;
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) return true;  // removed: the mapping keeps the file
  if (static_cast<uint64_t>(st.st_dev) != m_device || static_cast<uint64_t>(st.st_ino) != m_inode)
    return true;  // replaced by another file: the mapping keeps the old one
  if (static_cast<uint64_t>(st.st_size) < m_size) {
    if (why) *why = Str("was cut short on disk (", st.st_size, " of ", m_size, " bytes) while in use");
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) != m_size || ModifiedOf(st) != m_modified) {
    if (why) *why = "was rewritten on disk while in use";
    return false;
  }
#else
  (void)why;
#endif
  return true;
}

int MappedFile::OpenAgain(std::string* why) const {
#ifdef ENG_HAS_MMAP
  if (!m_mapped) {
    if (why) *why = "is not a mapped file";
    return -1;
  }
  const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = Str("cannot be opened again (", Reason(errno), ")");
    return -1;
  }
  struct stat st {};
  const bool same = ::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_dev) == m_device &&
                    static_cast<uint64_t>(st.st_ino) == m_inode &&
                    static_cast<uint64_t>(st.st_size) == m_size && ModifiedOf(st) == m_modified;
  if (!same) {
    ::close(fd);
    if (why) *why = "is no longer the file that was opened";
    return -1;
  }
  return fd;
#else
  if (why) *why = "cannot be opened again here";
  return -1;
#endif
}

size_t SharedBytes::fileOffset() const {
  return m_file ? static_cast<size_t>(data() - m_file->data()) : 0;
}

void SharedBytes::ReleasePages() const {
  if (m_file && m_size > 0) m_file->Release(fileOffset(), m_size);
}

bool SharedBytes::Readable(std::string* why) const {
  return !m_file || m_file->StillWhole(why);
}

}  // namespace eng
