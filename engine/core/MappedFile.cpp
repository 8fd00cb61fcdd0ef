#include "engine/core/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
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

// The live file mappings, for ReleaseAllMapped. A mapping leaves the list before it is unmapped, under the
// same lock, so a release never touches one that is going.
struct LiveMappings {
  std::mutex lock;
  std::vector<const MappedFile*> files;
};

// Never destroyed: a mapping held by another static may go after this file's statics at exit.
LiveMappings& Live() {
  static auto* live = new LiveMappings;
  return *live;
}

#ifdef ENG_HAS_MMAP
// A file cut short under its mapping faults (SIGBUS) on the first read of a page past its new end, in
// whatever reads it: a decoder, FreeType drawing a glyph. The mappings made here are listed where a signal
// handler sees them. A fault inside one puts zero pages over the rest of that mapping, so the read goes on
// with zeros, and marks the file cut: StillWhole then says so, and a reader that checks it drops what it
// read. A fault anywhere else goes to whatever handled it before, or ends the process as it would have.
struct Guarded {
  std::atomic<bool> used{false}, cut{false};
  std::atomic<uintptr_t> begin{0}, end{0};
};
constexpr int kGuardedFiles = 512;  // more mappings than this at once go unguarded
Guarded g_guarded[kGuardedFiles];
struct sigaction g_previous {};
uintptr_t g_page = 4096;
std::once_flag g_installed;

void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guarded& g : g_guarded) {
    const uintptr_t begin = g.begin.load(std::memory_order_acquire);
    const uintptr_t end = g.end.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= end) continue;
    const uintptr_t from = at / g_page * g_page, to = (end + g_page - 1) / g_page * g_page;
    void* zeros = ::mmap(reinterpret_cast<void*>(from), to - from, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    g.cut.store(true, std::memory_order_release);
    return;  // the read is made again, and reads zeros
  }
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction) {
    g_previous.sa_sigaction(sig, info, context);
  } else if ((g_previous.sa_flags & SA_SIGINFO) == 0 && g_previous.sa_handler != SIG_DFL &&
             g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
  } else {
    ::sigaction(SIGBUS, &g_previous, nullptr);  // the read faults again, handled as without this
  }
}

int Guard(const uint8_t* data, size_t size) {
  std::call_once(g_installed, [] {
    g_page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
  });
  for (int i = 0; i < kGuardedFiles; ++i) {
    bool idle = false;
    if (!g_guarded[i].used.compare_exchange_strong(idle, true)) continue;
    g_guarded[i].cut.store(false);
    g_guarded[i].end.store(reinterpret_cast<uintptr_t>(data) + size, std::memory_order_release);
    g_guarded[i].begin.store(reinterpret_cast<uintptr_t>(data), std::memory_order_release);
    return i;
  }
  return -1;
}

void Unguard(int slot) {
  if (slot < 0) return;
  g_guarded[slot].begin.store(0, std::memory_order_release);
  g_guarded[slot].end.store(0, std::memory_order_release);
  g_guarded[slot].used.store(false, std::memory_order_release);
}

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
#ifdef ENG_HAS_MMAP
  Unguard(m_guard);
#endif
  if (m_mapped) {
    LiveMappings& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    std::erase(live.files, this);
  }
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
    file->m_guard = Guard(file->m_data, file->m_size);
    LiveMappings& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.files.push_back(file.get());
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

size_t MappedFile::ReleaseAllMapped() {
  LiveMappings& live = Live();
  std::lock_guard<std::mutex> hold(live.lock);
  size_t spanned = 0;
  for (const MappedFile* file : live.files) {
    file->Release(0, file->size());
    spanned += file->size();
  }
  return spanned;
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
  if (m_guard >= 0 && g_guarded[m_guard].cut.load(std::memory_order_acquire)) {
    if (why) *why = "was cut short on disk while in use (what was read past its end reads as zeros)";
    return false;
  }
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
