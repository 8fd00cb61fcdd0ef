#include "game/services/CAnalyticsManager.h"

#include "engine/core/Log.h"

namespace mossgrove {

using eng::services::AnalyticsService;
using eng::services::DependencyStatus;

void CAnalyticsManager::Init() {
  AnalyticsService& service = AnalyticsService::Current();
  dependencyStatus = service.CheckDependencies();
  if (dependencyStatus == DependencyStatus::Available) {
    InitializeService();
    return;
  }
  service.FixDependenciesAsync([this](DependencyStatus) {
    // The continuation only initialises the service; it asks the current one again, since the fix-up may
    // finish after the answer it gave was already out of date.
    dependencyStatus = AnalyticsService::Current().CheckDependencies();
    if (dependencyStatus == DependencyStatus::Available) {
      InitializeService();
    } else {
      eng::LogError(eng::Str("Could not resolve all analytics dependencies: ",
                             eng::services::DependencyStatusName(dependencyStatus)));
    }
  });
}

void CAnalyticsManager::InitializeService() {
  AnalyticsService& service = AnalyticsService::Current();
  eng::LogInfo("Enabling data collection.");
  service.SetAnalyticsCollectionEnabled(true);
  eng::LogInfo("Set user properties.");
  service.SetUserProperty(eng::services::kSignUpMethodProperty, m_settings.signUpMethod);
  service.SetUserId(m_settings.userId);
  m_initialised = true;
}

void CAnalyticsManager::Analytics(std::string_view name) {
  eng::LogInfo(eng::Str("Analytics: ", name));
  AnalyticsService::Current().LogEvent(name);
}

}  // namespace mossgrove
