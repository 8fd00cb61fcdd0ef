#pragma once
// CAnalyticsManager sends the game's analytics events (the texts of AnalyticsID) to the current analytics
// service (engine/services). Init runs once at driver start: it checks the service's dependencies, fixes
// them when needed and then initialises the service (data collection on, the sign-up property and the user
// id from the settings). Events sent before or without a successful initialisation still go to the
// service, which decides what to do with them. A Singleton for the whole process; main thread only.
#include <string>
#include <string_view>

#include "engine/services/AnalyticsService.h"
#include "game/core/Singleton.h"

namespace mossgrove {

class CAnalyticsManager : public Singleton<CAnalyticsManager> {
 public:
  /// What the initialisation gives the service. Every installation shares these values by default.
  struct Settings {
    std::string signUpMethod = "Google";
    std::string userId = "satu_trpq_462";
  };

  eng::services::DependencyStatus dependencyStatus = eng::services::DependencyStatus::UnavailableOther;

  void Init();
  /// Logs "Analytics: " + name and sends the event without parameters.
  void Analytics(std::string_view name);

  const Settings& settings() const { return m_settings; }
  void SetSettings(Settings settings) { m_settings = std::move(settings); }
  bool initialised() const { return m_initialised; }

 private:
  void InitializeService();

  Settings m_settings;
  bool m_initialised = false;
};

}  // namespace mossgrove
