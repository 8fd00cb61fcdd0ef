#pragma once
// RecordingAnalytics keeps everything sent to it in memory, in order, for tests: the events, the user id,
// the user properties and the collection switch. Its dependency answer can be set to exercise the
// fix-up path; FixDependenciesAsync answers with the status set for after the fix.
#include <map>
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace eng::services {

class RecordingAnalytics : public AnalyticsService {
 public:
  DependencyStatus CheckDependencies() override {
    ++checks;
    return status;
  }
  void FixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    ++fixes;
    status = statusAfterFix;
    if (done) done(status);
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    userProperties[std::string(name)] = std::string(value);
  }
  void SetUserId(std::string_view id) override { userId = id; }
  void LogEvent(std::string_view name) override { events.emplace_back(name); }

  DependencyStatus status = DependencyStatus::Available;
  DependencyStatus statusAfterFix = DependencyStatus::Available;
  int checks = 0;
  int fixes = 0;
  bool collectionEnabled = false;
  std::string userId;
  std::map<std::string, std::string> userProperties;
  std::vector<std::string> events;
};

}  // namespace eng::services
