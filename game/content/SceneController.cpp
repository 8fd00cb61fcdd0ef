/*
 * Takes one scene object from its table row to its teardown. Init starts the load, the object's
 * callback leads to LoadSceneCompleted, and that reports to whoever set Callback.
 */
#include "game/content/SceneController.h"

#include "engine/core/Log.h"
#include "game/content/URLConstants.h"

namespace mossgrove {

void SceneController::Init(unsigned sceneID) {
  BaseSceneController::Init(sceneID);
  Reuse();
  m_Mapdata = CSV::CSVScene::Get(sceneID);
  if (!m_Mapdata) {
    // Without a row no load starts, so Callback is not invoked from here and GetSceneObj answers
    // null.
    eng::LogError(eng::Str("SceneController: the scene table has no scene ", sceneID));
    return;
  }
  m_pSceneObj = std::make_unique<SceneObject>(URLConstants::GetScenePath(m_Mapdata->sPath));
  // Set before LoadObject, so a load that finishes inside that call is still reported. The lambda
  // holds a bare `this` and must not run after the controller is gone.
  m_pSceneObj->SetCallBack(
      [this](eng::GameObject* root, const std::vector<std::any>&) { LoadSceneCompleted(root); });
  m_pSceneObj->LoadObject();
}

void SceneController::Reuse() {
  // The earlier scene object belongs to a scene that has been replaced; only the reference goes.
  m_pSceneObj.reset();
}

void SceneController::LoadSceneCompleted(eng::GameObject* sceneRoot) {
  // A failed load is logged but still reaches Callback, so the one waiting for it can go on.
  if (!sceneRoot)
    eng::LogError(
        eng::Str("SceneController: the scene ", m_Mapdata ? m_Mapdata->sPath : "", " did not load"));
  if (Callback) Callback();
}

void SceneController::Dispose() {
  BaseSceneController::Dispose();
  if (m_pSceneObj) {
    m_pSceneObj->DestroyObject(eObjectDestroyType::Normal);
    m_pSceneObj.reset();
  }
  Callback = nullptr;
}

eng::GameObject* SceneController::GetSceneObj() const {
  return m_pSceneObj ? m_pSceneObj->gameObject() : nullptr;
}

std::string SceneController::SceneName() const {
  eng::GameObject* go = GetSceneObj();
  return go ? go->name() : std::string();
}

}  // namespace mossgrove
