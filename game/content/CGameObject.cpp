/*
 * Loads an object from its path and attaches the result: CGameObject instantiates the loaded
 * template, while SceneObject takes the scene root itself. Both attach it before handing over to
 * the base completion.
 */
#include "game/content/CGameObject.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "game/content/LoadHelper.h"

namespace mossgrove {

CGameObject::CGameObject(std::string sPath) : BaseObject(std::move(sPath)) {}

void CGameObject::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  if (!asset || !asset->prefab) {
    eng::LogError("Not found " + interim);
  } else {
    SetGameObject(eng::Instantiate(*asset->prefab));
  }
  // Runs after a failed load too, when no scene object has been set here, so overrides that
  // continue from this point must allow for that.
  BaseObject::LoadObjectCompleted(interim, std::move(asset));
}

void CGameObject::LoadObject() {
  LoadHelper::LoadObject(m_path, m_path, eLoadPriority::High, GuardedCompletion(), false, true);
}

void CGameObject::SetTranform(eng::Vec3 vPos, eng::Quat qRotation) {
  SetBornPosition(vPos);
  SetBornRotation(qRotation);
}

SceneObject::SceneObject(std::string fileName) : BaseObject(std::move(fileName)) {
  SetObjectType(eObjectType::Scene);
}

void SceneObject::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  SetGameObject(asset ? asset->sceneRoot.get() : nullptr);
  BaseObject::LoadObjectCompleted(interim, std::move(asset));
}

void SceneObject::LoadObject() {
  LoadHelper::LoadObject("", m_path, eLoadPriority::Normal, GuardedCompletion(), false, true);
}

}  // namespace mossgrove
