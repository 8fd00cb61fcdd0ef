/*
 * Ties the game scene's loading job to the controller's life, passing the job's state changes on
 * to CGameManager.
 */
#include "game/app/CGameSceneController.h"

#include "game/app/CGameManager.h"

namespace mossgrove {

CGameSceneController::CGameSceneController()
    : m_Loading(std::make_unique<CGameSceneLoading>(
          [](eGameSceneState state) { CGameManager::Instance()->ChangeState(state); })) {
  m_Loading->StartLoading();
  m_Loading->EnterScene(2, true);
}

CGameSceneController::~CGameSceneController() = default;

void CGameSceneController::LoadSceneCompleted(eng::GameObject* sceneRoot) {
  SceneController::LoadSceneCompleted(sceneRoot);
  // Runs after the base class has handled the loaded scene root, so the job ends last.
  if (m_Loading) m_Loading->EndLoading();
}

void CGameSceneController::Dispose() {
  SceneController::Dispose();
  if (m_Loading) m_Loading->Dispose();
}

}  // namespace mossgrove
