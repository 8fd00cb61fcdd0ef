/*
 * Keeps one work sample per frame and derives quantiles from the samples only when asked, while
 * CPU time, memory and the wall clock are read from the system at the moment of the call.
 */
#include "engine/time/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace eng {

void RunStats::AddFrame(double workSeconds, bool presented) {
  m_work.push_back(static_cast<float>(workSeconds));
  if (presented) ++m_presented;
}

double RunStats::WorkMillis(double q) const {
  if (m_work.empty()) return 0;
  // nth_element reorders what it works on, so it gets a copy and the samples stay in frame order.
  std::vector<float> v = m_work;
  // Rounds to the nearest rank: 10 frames at q = 0.5 give 4.5 + 0.5 = 5, the sixth smallest. q
  // must not be negative, because the rank is cast to an unsigned type.
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return static_cast<double>(v[i]) * 1e3;
}

std::string RunStats::Report() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "stats: frames %ld, presented %ld\n"
                "stats: frame time median %.3f ms, p99 %.3f ms\n"
                "stats: cpu %.2f s\n"
                "stats: peak memory %.1f MB\n",
                frames(), m_presented, WorkMillis(0.5), WorkMillis(0.99), ProcessCpuSeconds(),
                PeakResidentMegabytes());
  // Copied out here because buf is reused for the optional line below.
  std::string out = buf;
  if (m_mappedUnixNs != 0) {
    std::snprintf(buf, sizeof buf, "stats: window mapped at %lld unix ns\n", m_mappedUnixNs);
    out += buf;
  }
  return out;
}

double RunStats::ProcessCpuSeconds() {
  // Zeroed first, so a failed call reads as 0 seconds.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double RunStats::PeakResidentMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

long long RunStats::UnixNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace eng
