#pragma once
// RunStats gathers what `--stats` prints when a run ends: how many frames ran and how many were shown,
// the median and 99th percentile of a frame's work (everything the frame loop does but the sleep to the
// frame cap), the process's CPU time and its peak resident memory. The program owns one, feeds it every
// frame's figures and prints it after the frame loop has stopped.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class RunStats {
 public:
  /// One frame: its work in seconds, and whether it showed a new picture.
  void AddFrame(double workSeconds, bool presented);
  /// The wall clock (Unix nanoseconds) when the window was mapped; 0 for none (headless runs).
  void SetWindowMapped(long long unixNanos) { m_mappedUnixNs = unixNanos; }

  long frames() const { return static_cast<long>(m_work.size()); }
  long presented() const { return m_presented; }
  /// The q-th quantile (0..1) of the frames' work, in milliseconds; 0 without frames.
  double WorkMillis(double q) const;

  /// The report, one "stats: ..." line per figure.
  std::string Report() const;

  /// CPU seconds the process has used so far (user and system, every thread).
  static double ProcessCpuSeconds();
  /// The process's peak resident memory so far, in megabytes.
  static double PeakResidentMegabytes();
  /// The wall clock now, in Unix nanoseconds.
  static long long UnixNanos();

 private:
  std::vector<float> m_work;  // seconds
  long m_presented = 0;
  long long m_mappedUnixNs = 0;
};

}  // namespace eng
