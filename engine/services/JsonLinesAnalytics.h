#pragma once
// JsonLinesAnalytics is the game's own analytics service: every event is appended as one JSON line
// {"time": "<UTC ISO 8601 with milliseconds>", "event": "<name>"} to a file (analytics.jsonl in the
// preference folder). Names are written as UTF-8, unescaped beyond what JSON requires, so the file holds
// exactly the bytes the game sent. Each line is written and flushed on its own, so a killed process loses
// at most the event being written. The user id and properties are kept in memory only (the file is a
// record of what was seen, not a profile). Events logged while collection is switched off are dropped.
#include <filesystem>
#include <map>
#include <string>

#include "engine/services/AnalyticsService.h"

namespace eng::services {

class JsonLinesAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Events go to `file`; its folder is created by FixDependenciesAsync when missing.
  explicit JsonLinesAnalytics(std::filesystem::path file);

  /// Available when the file's folder exists (the file itself is made by the first event).
  DependencyStatus CheckDependencies() override;
  /// Creates the folder, then answers CheckDependencies at once.
  void FixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { m_enabled = enabled; }
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetUserId(std::string_view id) override { m_userId = id; }
  void LogEvent(std::string_view name) override;

  const std::filesystem::path& file() const { return m_file; }
  const std::string& userId() const { return m_userId; }
  /// How many events could not be written (logged once each).
  int failedWrites() const { return m_failedWrites; }

 private:
  std::filesystem::path m_file;
  std::string m_userId;
  std::map<std::string, std::string, std::less<>> m_properties;
  bool m_enabled = true;
  int m_failedWrites = 0;
};

}  // namespace eng::services
