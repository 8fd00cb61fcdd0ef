#pragma once
// StartMarks is the start-up timeline `--stats` prints: the program marks the steps before its first
// frame (options read, video started, window mapped, context made, first picture shown, ...) and each
// mark keeps the monotonic clock and the process's CPU time at that moment. The first mark is taken by the
// program's first static initialiser, after the shared libraries are loaded and bound; the CPU time spent
// until then (exec, the dynamic loader, the libraries' initialisers) is reported with it.
#include <string>

namespace eng::startmarks {

/// Notes `what` now. Only the start-up's first few dozen marks are kept; later ones are dropped.
void Mark(const char* what);
/// "stats: start-up ..." lines: each mark's wall time since the first mark and the CPU time used so far.
std::string Report();
/// The wall clock (Unix nanoseconds) of the first mark, so a script can place the timeline.
long long FirstMarkUnixNanos();

}  // namespace eng::startmarks
