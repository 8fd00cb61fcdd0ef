#include "engine/core/HeapRelease.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace eng {

namespace {

#if defined(__GLIBC__)
// The process's resident pages, from /proc/self/statm (its second field); 0 if it cannot be read.
size_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
#endif

}  // namespace

void ConfigureHeapForLongRuns() {
#if defined(__GLIBC__)
  // glibc's own start value for the mapping limit, set explicitly: setting it is what stops it rising.
  constexpr int kMapLimit = 128 * 1024;
  // The heap's top is not shrunk as blocks are freed: the driver frees and takes 64 KB blocks at the top
  // every frame, and each shrink and regrowth would cost a system call and fresh zeroed pages. The quiet
  // release gives the top back with the holes.
  constexpr int kTopKept = 64 * 1024 * 1024;
  if (mallopt(M_MMAP_THRESHOLD, kMapLimit) != 1 || mallopt(M_TRIM_THRESHOLD, kTopKept) != 1)
    LogWarning("heap: the allocator's mapping limit could not be fixed");
#endif
}

size_t ReleaseFreedHeap() {
#if defined(__GLIBC__)
  const auto start = std::chrono::steady_clock::now();
  const size_t before = ResidentBytes();
  malloc_trim(0);
  const size_t after = ResidentBytes();
  const size_t released = before > after ? before - after : 0;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  LogDebug(Str("heap: gave back ", released / 1024, " KB of freed memory in ", ms, " ms"));
  return released;
#else
  return 0;
#endif
}

void QuietHeapRelease::Frame(bool presented) {
  if (presented) {
    m_armed = true;
    m_quiet = 0;
    return;
  }
  if (!m_armed || ++m_quiet < m_quietFrames) return;
  m_armed = false;
  ++m_releases;
  const size_t mapped = MappedFile::ReleaseAllMapped();
  if (mapped > 0) LogDebug(Str("heap: gave back the pages of ", mapped / 1024, " KB of mapped files"));
  ReleaseFreedHeap();
}

}  // namespace eng
