/*
 * Ties the AR service's session to the component's enabled time; m_tracking remembers whether
 * StartSession succeeded, so a refused session is neither advanced nor stopped.
 */
#include "engine/services/ArSession.h"

#include "engine/core/Time.h"
#include "engine/services/ArTrackingService.h"

namespace eng::services {

void ArSession::OnEnable() {
  m_tracking = ArTrackingService::Current().StartSession();
}

void ArSession::OnDisable() {
  if (m_tracking) ArTrackingService::Current().StopSession();
  m_tracking = false;
}

void ArSession::Update() {
  if (m_tracking) ArTrackingService::Current().Update(Time::unscaledDeltaTime());
}

}  // namespace eng::services
