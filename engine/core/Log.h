#pragma once
// The engine's log: one line per message, to stderr and (when set) a log file. Every module and the game
// write through these functions; tests install a LogCapture to read what was written.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// Writes one message at a level. Lines below the minimum level are dropped.
void LogWrite(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) {
  LogWrite(LogLevel::Debug, m);
}
inline void LogInfo(std::string_view m) {
  LogWrite(LogLevel::Info, m);
}
inline void LogWarning(std::string_view m) {
  LogWrite(LogLevel::Warning, m);
}
inline void LogError(std::string_view m) {
  LogWrite(LogLevel::Error, m);
}

/// Lowest level that is written to stderr (the file and captures always get Info and above).
void SetLogLevel(LogLevel minimum);
/// What SetLogFile does with a symbolic link in the file's place.
enum class LogFileLinks {
  Follow,   // write where it points (a log file chosen on the command line)
  Replace,  // remove the link and make a file of its own there, noted in the log (the folder's own log)
};
/// Also append every line to this file (created if missing); an empty path closes it. False when the file
/// cannot be opened; the log then writes to stderr only.
bool SetLogFile(const std::string& path, LogFileLinks links = LogFileLinks::Follow);

/// Concatenates anything streamable: Str("table ", name, " row ", n).
template <class... A>
std::string Str(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

/// While alive, records every line written (messages only, without level prefix). Not nestable.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return m_lines; }
  /// True when some line contains the text.
  bool Contains(std::string_view text) const;
  /// Number of lines containing the text.
  int Count(std::string_view text) const;
  void Clear() { m_lines.clear(); }

 private:
  friend void LogWrite(LogLevel, std::string_view);
  std::vector<std::string> m_lines;
};

}  // namespace eng
