// Freed memory going back to the system: when the quiet release fires, and that the heap's holes and
// big freed blocks really leave the resident set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/HeapRelease.h"

namespace {

TEST(QuietHeapRelease, ReleasesOnceAfterEnoughQuietFramesFollowingAShownOne) {
  struct Case {
    const char* frames;  // 'P' a frame that showed a new picture, '.' one that did not
    int releases;
  };
  const Case cases[] = {
      {"...........", 0},  // never shown anything: nothing was freed by drawing
      {"P..", 0},          // not quiet for long enough
      {"P...", 1},         // quiet for three frames after a shown one
      {"P.........", 1},   // once per quiet spell, not every frame after
      {"P..P..P..", 0},    // the spell starts again with each shown frame
      {"P...P...", 2},     // each shown frame arms the next release
      {"..P...", 1},       // quiet frames before anything was shown do not count
  };
  for (const Case& c : cases) {
    eng::QuietHeapRelease quiet(3);
    for (const char* f = c.frames; *f; ++f) quiet.Frame(*f == 'P');
    EXPECT_EQ(quiet.releases(), c.releases) << c.frames;
  }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

// The process's resident set in bytes.
long Resident() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long size = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// Through a volatile pointer, so the compiler cannot pair and drop a malloc and its free.
void* (*volatile g_alloc)(size_t) = std::malloc;

char* Touched(size_t bytes) {
  auto* p = static_cast<char*>(g_alloc(bytes));
  std::memset(p, 1, bytes);
  return p;
}

constexpr long kMB = 1024 * 1024;

TEST(HeapRelease, HolesInsideTheHeapLeaveTheResidentSet) {
  // 48 MB in 64 KB blocks, each served from the heap; one block kept after them, so the heap's top is
  // in use and only a release of its holes can give the freed pages back.
  std::vector<char*> blocks;
  for (int i = 0; i < 768; ++i) blocks.push_back(Touched(64 * 1024));
  char* top = Touched(64 * 1024);
  for (char* b : blocks) std::free(b);
  const long before = Resident();
  const size_t released = eng::ReleaseFreedHeap();
  const long after = Resident();
  EXPECT_GT(before - after, 40 * kMB) << "before " << before << ", after " << after;
  EXPECT_GT(static_cast<long>(released), 40 * kMB);
  std::free(top);
}

TEST(HeapRelease, BigBlocksFreedAfterABiggerOneStillLeaveAtOnce) {
  eng::ConfigureHeapForLongRuns();
  // Left to itself, the allocator would serve every block below 16 MB from the heap after this.
  std::free(Touched(16 * kMB));
  const long start = Resident();
  std::vector<char*> blocks;
  for (int i = 0; i < 12; ++i) blocks.push_back(Touched(2 * kMB));
  char* top = Touched(64 * 1024);
  for (char* b : blocks) std::free(b);
  const long after = Resident();
  EXPECT_LT(after - start, 4 * kMB) << "start " << start << ", after freeing " << after;
  std::free(top);
}

#endif

}  // namespace
