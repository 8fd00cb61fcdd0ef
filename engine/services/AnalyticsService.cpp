/*
 * Holds the process-wide analytics service and the implementation that appends events to a file as
 * JSON, one object per line. Current makes a recording service when none is installed. LogEvent
 * builds the whole line in memory, then opens, writes and closes the file for that one event, so
 * no descriptor is kept between calls. Write failures are counted and logged, not thrown to the
 * caller.
 */
#include "engine/services/AnalyticsService.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/OwnFile.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/RecordingAnalytics.h"

namespace eng::services {
namespace {

std::unique_ptr<AnalyticsService>& CurrentSlot() {
  static std::unique_ptr<AnalyticsService> s;
  return s;
}

// "2026-12-22T22:31:47.123Z"
std::string UtcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  // Only the part below a second is kept, as tm has no field for it: 1500 ms since the epoch gives
  // 500.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn when a
  // new status is not handled.
  return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<RecordingAnalytics>();
  return *slot;
}

// Destroys the service installed before, so references from Current() end here; installing null
// makes the next Current() create a recording service.
void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) {
  CurrentSlot() = std::move(service);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : m_file(std::move(file)) {}

DependencyStatus JsonLinesAnalytics::CheckDependencies() {
  std::error_code ec;
  std::filesystem::path folder = m_file.parent_path();
  if (folder.empty()) return DependencyStatus::Available;  // the working folder
  // The error_code overload returns false instead of throwing, so a folder that cannot be examined
  // also counts as missing.
  if (std::filesystem::is_directory(folder, ec)) return DependencyStatus::Available;
  return DependencyStatus::UnavailableMissing;
}

void JsonLinesAnalytics::FixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  std::error_code ec;
  std::filesystem::path folder = m_file.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec)
    eng::LogWarning(eng::Str("analytics: cannot make the folder ", folder.string(), ": ", ec.message()));
  // Runs before this method returns, on the caller's thread. The folder is checked afresh, so a
  // failed creation reaches the callback as UnavailableMissing.
  if (done) done(CheckDependencies());
}

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  m_properties[std::string(name)] = std::string(value);
}

void JsonLinesAnalytics::LogEvent(std::string_view name) {
  if (!m_enabled) return;
  // The ordered type keeps insertion order, which puts time ahead of event in the line.
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["event"] = std::string(name);
  // Invalid UTF-8 is replaced rather than thrown: an event name is never worth losing the line.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The game's own file: a symbolic link in its place is replaced, never written through.
  bool replacedLink = false;
  const int fd = eng::OpenOwnFileForAppend(m_file.string(), replacedLink);
  if (replacedLink)
    eng::LogWarning(
        eng::Str("analytics: ", m_file.string(), " was a symbolic link; it is replaced by a file"));
  bool ok = fd >= 0;
  // write may take only part of the text: if 50 of 80 bytes go out, the next call starts at byte
  // 50 with 30 left.
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // close stands first so that it runs even after a failed write, and its own failure counts as a
  // failed event too.
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ++m_failedWrites;
    eng::LogWarning(eng::Str("analytics: cannot append to ", m_file.string()));
  }
}

}  // namespace eng::services
