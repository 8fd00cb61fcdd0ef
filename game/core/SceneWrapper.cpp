/*
 * Passes scene changes on to the installed ISceneManager and reads the current controller from
 * SceneFactory, which owns it.
 */
#include "game/core/SceneWrapper.h"

#include "engine/core/Log.h"
#include "game/core/SceneFactory.h"

namespace mossgrove {

using SceneFrameWork::SceneFactory;

void SceneWrapper::LoadScene(eSceneType type) {
  // Set before the manager check, so CurScene names the requested type even when no manager is
  // installed and nothing loads.
  CurScene = type;
  if (!m_ISceneManager) {
    eng::LogError("SceneWrapper: no scene manager is installed");
    return;
  }
  m_ISceneManager->LoadScene(type);
}

void SceneWrapper::LoadNextSceneAfterInit() {
  if (!m_ISceneManager) {
    eng::LogError("SceneWrapper: no scene manager is installed");
    return;
  }
  m_ISceneManager->LoadNextSceneAfterInit();
}

BaseSceneController* SceneWrapper::GetCurrentScene() const {
  return SceneFactory::Current();
}

std::string SceneWrapper::GetCurrentSceneName() const {
  BaseSceneController* c = SceneFactory::Current();
  return c ? c->SceneName() : std::string();
}

}  // namespace mossgrove
