/*
 * Keeps UI element templates in a map by name and hands out fresh copies of them. Init asks the
 * loader for the templates and each completion files its asset; until then GetPrefabInstance logs
 * an error and returns an empty object.
 */
#include "game/content/CDynamicElementManager.h"

#include "engine/core/Lifetime.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/util/MyLog.h"

namespace mossgrove {

eng::GameObject* CDynamicElementManager::GetPrefabInstance(const std::string& name) {
  if (m_impl) return m_impl->GetPrefabInstance(name);
  return eng::GameObject::Create(name);
}

void CGameDynamicElementManager::Init() {
  LoadComponent("Component_Block_UI");
  LoadComponent("Component_Course_UI");
}

void CGameDynamicElementManager::LoadComponent(const std::string& name) {
  LoadHelper::LoadObject(
      name, ToLowerAscii("resources/uiresources/component/" + name + ".x"), eLoadPriority::Normal,
      [this](const std::string& interim, AssetPtr asset) { LoadComponentComplete(interim, asset); });
  // Asked for with no tag and no callback, so nothing in this class learns when the configuration
  // arrives.
  LoadHelper::LoadObject("", ToLowerAscii("resources/uiresources/config/" + name + ".config"),
                         eLoadPriority::Normal, nullptr);
}

void CGameDynamicElementManager::LoadComponentComplete(const std::string& name, AssetPtr asset) {
  // The first arrival keeps the name: running Init again without ReleaseResources in between logs
  // this error and leaves the old entry.
  if (dicPrefab.count(name)) {
    MyLog::LogError("ElementDynamicManager ElementDynamic name same error: " + name);
    return;
  }
  dicPrefab[name] = std::move(asset);
}

eng::GameObject* CGameDynamicElementManager::GetPrefabInstance(const std::string& name) {
  auto it = dicPrefab.find(name);
  if (it == dicPrefab.end() || !it->second || !it->second->prefab) {
    MyLog::LogError("ElementDynamicManager ElementDynamic not exist");
    return eng::GameObject::Create();
  }
  eng::GameObject* go = eng::Instantiate(*it->second->prefab);
  go->SetName(name);
  return go;
}

}  // namespace mossgrove
