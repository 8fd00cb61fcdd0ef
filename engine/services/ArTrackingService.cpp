#include "engine/services/ArTrackingService.h"

namespace eng::services {
namespace {
std::unique_ptr<ArTrackingService>& CurrentSlot() {
  static std::unique_ptr<ArTrackingService> s;
  return s;
}
}  // namespace

std::unique_ptr<ArTrackingService> ArTrackingService::Create(std::string_view name) {
  if (name == "none") return std::make_unique<NoArTracking>();
  if (name == "sim") return std::make_unique<SimArTracking>();
  return nullptr;
}

ArTrackingService& ArTrackingService::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<NoArTracking>();
  return *slot;
}

void ArTrackingService::Install(std::unique_ptr<ArTrackingService> service) {
  CurrentSlot() = std::move(service);
}

bool SimArTracking::StartSession() {
  if (m_answer != ArAvailability::SupportedInstalled) return false;
  m_state = ArTrackingState::Tracking;
  return true;
}

bool SimArTracking::GetCameraPose(Vec3& position, Quat& rotation) const {
  if (m_state != ArTrackingState::Tracking) return false;
  position = m_position;
  rotation = m_rotation;
  return true;
}

}  // namespace eng::services
