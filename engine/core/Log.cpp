/*
 * Sends each message to up to three places: an installed capture, stderr and a log file, each with
 * its own level rule. One mutex guards the shared state, so messages from several threads do not
 * interleave.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/OwnFile.h"

namespace eng {
namespace {
std::mutex g_mutex;
LogLevel g_minimum = LogLevel::Info;
std::FILE* g_file = nullptr;
LogCapture* g_capture = nullptr;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      break;
  }
  return "";
}
}  // namespace

void LogWrite(LogLevel level, std::string_view message) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The capture is filled before any level check, so it records debug lines too.
  if (g_capture) g_capture->m_lines.emplace_back(message);
  if (level >= g_minimum && g_minimum != LogLevel::Off) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  // With the minimum at Error, an Info line reaches the file but not stderr; a Debug line reaches
  // the file only when the minimum is Debug.
  if (g_file && (level >= LogLevel::Info || level >= g_minimum)) {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(g_file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(message.size()),
                 message.data());
    // Flushing each line hands it to the system at once, so it survives a crash of the program.
    std::fflush(g_file);
  }
}

void SetLogLevel(LogLevel minimum) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_minimum = minimum;
}

bool SetLogFile(const std::string& path, LogFileLinks links) {
  bool replacedLink = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The old file is closed first, so a failed open leaves no log file at all.
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    if (path.empty()) return true;
    if (links == LogFileLinks::Follow) {
      g_file = std::fopen(path.c_str(), "a");
    } else {
      const int fd = OpenOwnFileForAppend(path, replacedLink);
      if (fd >= 0) {
        g_file = ::fdopen(fd, "a");
        // When fdopen fails no stream owns the descriptor, so it must be closed here.
        if (!g_file) ::close(fd);
      }
    }
    if (!g_file) return false;
  }
  // Logged after the lock's scope ends, because LogWrite takes the same non-recursive mutex.
  if (replacedLink) LogWarning("log: " + path + " was a symbolic link; it is replaced by a file");
  return true;
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A newer capture may have taken the slot; it must stay installed.
  if (g_capture == this) g_capture = nullptr;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : m_lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
