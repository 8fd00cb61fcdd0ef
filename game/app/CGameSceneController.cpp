#include "game/app/CGameSceneController.h"

namespace mossgrove {

CGameSceneController::CGameSceneController() : m_Loading(std::make_unique<CGameSceneLoading>()) {
  m_Loading->StartLoading();
  m_Loading->EnterScene(2, true);
}

CGameSceneController::~CGameSceneController() = default;

void CGameSceneController::LoadSceneCompleted(eng::GameObject* sceneRoot) {
  SceneController::LoadSceneCompleted(sceneRoot);
  if (m_Loading) m_Loading->EndLoading();
}

void CGameSceneController::Dispose() {
  SceneController::Dispose();
  if (m_Loading) m_Loading->Dispose();
}

}  // namespace mossgrove
