/*
 * Records named moments of start-up in a fixed table and prints them as text. A constructor takes
 * the first mark before ordinary initialisers run, and Mark appends later ones through the same
 * Add. Report measures wall time from entry 0.
 */
#include "engine/core/StartMarks.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace eng::startmarks {
namespace {
struct Entry {
  // Only the pointer is kept, so the text must live until Report has run; a string literal does.
  const char* what;
  long long monoNs;
  long long cpuNs;
};

long long Nanos(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Timeline {
  std::array<Entry, 32> entries{};
  int count = 0;
  long long firstUnixNs = 0;
};

// Constant-initialised, so marks taken from other initialisers find it ready.
Timeline g_timeline;

void Add(const char* what) {
  // A full table drops the new mark, keeping the first 32.
  if (g_timeline.count >= static_cast<int>(g_timeline.entries.size())) return;
  if (g_timeline.count == 0) g_timeline.firstUnixNs = Nanos(CLOCK_REALTIME);
  g_timeline.entries[static_cast<size_t>(g_timeline.count++)] = {what, Nanos(CLOCK_MONOTONIC),
                                                                 Nanos(CLOCK_PROCESS_CPUTIME_ID)};
}

// The program's first initialiser (priority 101 runs before every ordinary one in the executable).
__attribute__((constructor(101))) void MarkLibrariesLoaded() {
  Add("libraries loaded");
}
}  // namespace

void Mark(const char* what) {
  Add(what);
}

long long FirstMarkUnixNanos() {
  return g_timeline.firstUnixNs;
}

std::string Report() {
  std::string out;
  if (g_timeline.count == 0) return out;
  const Entry& first = g_timeline.entries[0];
  char buf[160];
  std::snprintf(buf, sizeof buf, "stats: start-up from the first mark (unix %lld ns), wall ms / cpu ms\n",
                g_timeline.firstUnixNs);
  out += buf;
  for (int i = 0; i < g_timeline.count; ++i) {
    const Entry& e = g_timeline.entries[static_cast<size_t>(i)];
    // Wall time is relative to the first mark but CPU time is the process total, so the first row
    // shows 0.0 wall beside the CPU already spent.
    std::snprintf(buf, sizeof buf, "stats: start-up %-28s %8.1f %8.1f\n", e.what,
                  static_cast<double>(e.monoNs - first.monoNs) * 1e-6, static_cast<double>(e.cpuNs) * 1e-6);
    out += buf;
  }
  return out;
}

}  // namespace eng::startmarks
