/*
 * Maps names to tracking services and holds the process's current one in a single slot, which is
 * filled on first use.
 */
#include "engine/services/ArTrackingService.h"

#include "engine/services/SimArTracking.h"

namespace eng::services {
namespace {
// A function-local static, so the slot exists whenever the first caller asks.
std::unique_ptr<ArTrackingService>& CurrentSlot() {
  static std::unique_ptr<ArTrackingService> s;
  return s;
}
}  // namespace

std::unique_ptr<ArTrackingService> ArTrackingService::Create(std::string_view name) {
  if (name == "none") return std::make_unique<NoArTracking>();
  if (name == "sim") return std::make_unique<SimArTracking>();
  if (name == "sim-not-installed") {
    auto sim = std::make_unique<SimArTracking>();
    sim->SetAvailabilityAnswer(ArAvailability::SupportedNotInstalled);
    return sim;
  }
  return nullptr;
}

ArTrackingService& ArTrackingService::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<NoArTracking>();
  return *slot;
}

// Replacing the service destroys the previous one, so references obtained earlier from Current end
// here.
void ArTrackingService::Install(std::unique_ptr<ArTrackingService> service) {
  CurrentSlot() = std::move(service);
}

}  // namespace eng::services
