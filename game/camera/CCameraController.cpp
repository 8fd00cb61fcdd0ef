/*
 * Passes the battle's calls on to the two board-camera handlers and picks the one to enter.
 * Preparation, ending and disposal reach both, while Enter and OnChangeMode read the player's
 * ARMode flag at the moment of the call. A flag changed later has no effect here until
 * OnChangeMode runs.
 */
#include "game/camera/CCameraController.h"

#include "game/camera/CCameraARHandler.h"
#include "game/camera/CCameraHandler.h"
#include "game/data/CPlayerData.h"

namespace mossgrove {

CCameraController::CCameraController()
    : m_CameraDefaultHandlder(std::make_unique<CCameraHandler>(this)),
      m_CameraARHandlder(std::make_unique<CCameraARHandler>(this)),
      m_OnRotatedStage(std::make_unique<eng::Subject<eng::Unit>>()) {}

CCameraController::~CCameraController() {
  Dispose();
}

eng::Observable<eng::Unit> CCameraController::OnRotatedStage() const {
  return m_OnRotatedStage->AsObservable();
}
void CCameraController::RaiseRotatedStage() {
  m_OnRotatedStage->OnNext(eng::Unit{});
}

// Without player data the answer is false, so the normal handler is entered.
bool CCameraController::IsARMode() {
  CPlayerData* p = CPlayerData::Instance();
  return p && p->data && p->data->ARMode;
}

void CCameraController::Init(eng::Vec3 centerOfNodes) {
  (void)centerOfNodes;
  m_CameraDefaultHandlder->Init();
  m_CameraARHandlder->Init();
}

void CCameraController::LoadObjects() {
  m_CameraDefaultHandlder->LoadObjects();
  m_CameraARHandlder->LoadObjects();
}

// The other handler is left before the matching one is entered, so the two do not hold the
// gestures together.
void CCameraController::OnChangeMode() {
  if (IsARMode()) {
    m_CameraDefaultHandlder->Exit();
    m_CameraARHandlder->Enter();
  } else {
    m_CameraARHandlder->Exit();
    m_CameraDefaultHandlder->Enter();
  }
}

void CCameraController::Enter() {
  if (IsARMode())
    m_CameraARHandlder->Enter();
  else
    m_CameraDefaultHandlder->Enter();
}

void CCameraController::ExitAll() {
  m_CameraDefaultHandlder->ExitAll();
  m_CameraARHandlder->ExitAll();
}

void CCameraController::DoEnd() {
  m_CameraDefaultHandlder->DoEnd();
  m_CameraARHandlder->DoEnd();
}

void CCameraController::Retry() {
  m_CameraDefaultHandlder->Retry();
  m_CameraARHandlder->Retry();
}

// A new subject keeps OnRotatedStage usable afterwards, but earlier subscriptions belonged to the
// old one and must be made again.
void CCameraController::Dispose() {
  m_CameraDefaultHandlder->Dispose();
  m_CameraARHandlder->Dispose();
  m_OnRotatedStage = std::make_unique<eng::Subject<eng::Unit>>();
}

}  // namespace mossgrove
