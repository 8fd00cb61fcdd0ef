/*
 * Each operation here hands over to the rig steps inherited from CARBaseState, and a camera switch
 * does nothing until the rig has loaded.
 */
#include "game/camera/CARAndroidNoSupportState.h"

#include "engine/camera/Camera.h"

namespace mossgrove {

CARAndroidNoSupportState::~CARAndroidNoSupportState() = default;

void CARAndroidNoSupportState::LoadObjects() {
  LoadRig(AROBJECTPATH, false);
}

void CARAndroidNoSupportState::Enter() {
  EnterRig();
}

void CARAndroidNoSupportState::ResetPos() {
  PlaceBoard();
}

void CARAndroidNoSupportState::Hide() {
  HideRig();
}

void CARAndroidNoSupportState::EnableAR() {
  if (eng::Camera* ar = ARCamera()) ar->SetEnabled(true);
}

void CARAndroidNoSupportState::DisableAR() {
  if (eng::Camera* ar = ARCamera()) ar->SetEnabled(false);
}

// The subscription group ends before the rig goes; DestroyRig returns at once if Hide has already
// destroyed it.
void CARAndroidNoSupportState::Dispose() {
  CARBaseState::Dispose();
  DestroyRig();
}

}  // namespace mossgrove
