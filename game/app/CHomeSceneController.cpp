/*
 * Ties the home scene's loading job to the controller's life, passing the job's state changes on
 * to CGameManager.
 */
#include "game/app/CHomeSceneController.h"

#include "game/app/CGameManager.h"

namespace mossgrove {

CHomeSceneController::CHomeSceneController()
    : m_Loading(std::make_unique<CHomeSceneLoading>(
          [](eGameSceneState state) { CGameManager::Instance()->ChangeState(state); })) {
  m_Loading->StartLoading();
  m_Loading->EnterScene(1, true);
}

CHomeSceneController::~CHomeSceneController() = default;

void CHomeSceneController::LoadSceneCompleted(eng::GameObject* sceneRoot) {
  SceneController::LoadSceneCompleted(sceneRoot);
  // Runs after the base class has handled the loaded scene root, so the job ends last.
  if (m_Loading) m_Loading->EndLoading();
}

void CHomeSceneController::Dispose() {
  SceneController::Dispose();
  if (m_Loading) m_Loading->Dispose();
}

}  // namespace mossgrove
