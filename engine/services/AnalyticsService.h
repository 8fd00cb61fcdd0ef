#pragma once
// AnalyticsService is the device's analytics service as the game sees it: a dependency check that may need
// fixing before use, a data-collection switch, user properties and a user id, and named events without
// parameters. One service is current for the process (Install / Current); until one is installed a
// recording service stands in, so nothing is lost and nothing is written. Main thread only, except that
// FixDependenciesAsync may call back from wherever its implementation finishes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng::services {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

/// A readable word for a status ("Available", "UnavailableMissing", ...), for the log.
std::string_view DependencyStatusName(DependencyStatus status);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// Whether the service can be used as it is.
  virtual DependencyStatus CheckDependencies() = 0;
  /// Tries to make the service usable; calls `done` with the status afterwards (possibly at once).
  virtual void FixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  /// One event, its name sent byte for byte.
  virtual void LogEvent(std::string_view name) = 0;

  /// The current service (a recording one until Install).
  static AnalyticsService& Current();
  /// Makes `service` current; null goes back to a fresh recording service.
  static void Install(std::unique_ptr<AnalyticsService> service);
};

/// The user property that names how the player signed up.
inline constexpr const char* kSignUpMethodProperty = "sign_up_method";

}  // namespace eng::services
