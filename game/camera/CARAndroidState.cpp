#include "game/camera/CARAndroidState.h"

#include "engine/camera/Camera.h"
#include "engine/services/ArTrackingService.h"
#include "game/data/CPlayerData.h"

namespace mossgrove {

CARAndroidState::~CARAndroidState() {
  if (m_Tracking) eng::services::ArTrackingService::Current().StopSession();
}

void CARAndroidState::LoadObjects() {
  LoadRig(AROBJECTPATH, true);
}

void CARAndroidState::Enter() {
  EnterRig();
}

void CARAndroidState::ResetPos() {
  PlaceBoard();
}

void CARAndroidState::Hide() {
  HideRig();
}

void CARAndroidState::EnableAR() {
  if (!m_Tracking) m_Tracking = eng::services::ArTrackingService::Current().StartSession();
  if (eng::Camera* ar = ARCamera()) ar->SetEnabled(true);
}

void CARAndroidState::DisableAR() {
  if (m_Tracking) eng::services::ArTrackingService::Current().StopSession();
  m_Tracking = false;
  if (eng::Camera* ar = ARCamera()) ar->SetEnabled(false);
}

void CARAndroidState::Dispose() {
  CARBaseState::Dispose();
  // With AR off the rig stays for the board's own teardown; the scene end takes it.
  Data* data = CPlayerData::Instance()->data.get();
  if (data && data->ARMode) DestroyRig();
  if (m_Tracking) eng::services::ArTrackingService::Current().StopSession();
  m_Tracking = false;
}

}  // namespace mossgrove
