#pragma once
// The crash handler: on SIGSEGV, SIGABRT or SIGBUS the process writes one line naming the program, its
// version and the signal, a short backtrace and an end line into the log file (and to stderr), then ends
// with the same signal under its default action, so the shell, a debugger and the core dump see the
// crash as it was. The handler only calls async-signal-safe functions (write, backtrace_symbols_fd on a
// descriptor opened at install time, sigaction, raise); backtrace is called once at install so its library
// is loaded before any crash. It runs on its own stack, so a stack overflow is reported too. Installed once
// by the program after the log file is chosen; a later Install replaces the file.
#include <string>

namespace eng::platform {

class CrashHandler {
 public:
  /// Installs the handler; the report goes to `logFile` (appended; empty: stderr only). `program` and
  /// `version` name the build in the report's first line. False (nothing installed) when the file cannot be
  /// opened.
  static bool Install(const std::string& logFile, const std::string& program, const std::string& version);
  /// Puts the default actions back and closes the file (tests).
  static void Uninstall();
};

}  // namespace eng::platform
