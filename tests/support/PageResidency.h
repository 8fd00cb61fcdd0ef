#pragma once
// Which pages of this process's memory are resident, read from /proc/self/pagemap (Linux): for the tests
// that check that a file mapping gives pages back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace mtest {

/// True when this system says (Linux's /proc/self/pagemap can be read).
inline bool PageResidencyKnown() {
  std::FILE* f = std::fopen("/proc/self/pagemap", "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

/// How many pages overlapping [data, data + size) are resident now.
inline size_t ResidentPages(const void* data, size_t size) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen("/proc/self/pagemap", "rb"), &std::fclose);
  if (!f || size == 0) return 0;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(data) / page;
  const auto end = (reinterpret_cast<uintptr_t>(data) + size + page - 1) / page;
  size_t resident = 0;
  for (uintptr_t p = begin; p < end; ++p) {
    uint64_t entry = 0;
    if (std::fseek(f.get(), static_cast<long>(p * sizeof entry), SEEK_SET) != 0 ||
        std::fread(&entry, sizeof entry, 1, f.get()) != 1)
      return 0;
    if (entry >> 63) ++resident;
  }
  return resident;
}

}  // namespace mtest
