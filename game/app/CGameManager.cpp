/*
 * Installs the implementations that the shared managers work through, tears some of them down
 * again, and switches the scene state. Init gives the table manager both a loader and a fetcher,
 * the fetcher going through LoadHelper. The scene controllers hand ChangeState to their loading
 * jobs as a callback, so screens are closed and the loading screen opened from here.
 */
#include "game/app/CGameManager.h"

#include "engine/core/Log.h"
#include "game/app/CSceneManager.h"
#include "game/app/CWindowManager.h"
#include "game/content/CDynamicElementManager.h"
#include "game/content/CFontManager.h"
#include "game/content/LoadHelper.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CGameDataMapLoader.h"
#include "game/data/DataMapManager.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {

void CGameManager::Init() {
  // Order: scene manager, data-map loader, dynamic-element manager, fonts.
  SceneWrapper::Instance()->SetSceneManager(std::make_unique<CSceneManager>());
  DataMapManager* tables = DataMapManager::Instance();
  tables->SetDataMapLoader(std::make_unique<CGameDataMapLoader>());
  // Tables are text packages read through the loader; a table that cannot be read never arrives.
  tables->SetTableFetcher([](const std::string& name, const std::string& path,
                             DataMapManager::TextDelivery deliver) {
    // The callback holds its own copy of deliver, so it stays valid if the asset arrives after the
    // fetcher has returned.
    LoadHelper::LoadObject(name, path, eLoadPriority::High, [deliver](const std::string&, AssetPtr asset) {
      if (asset) deliver(asset->text);
    });
  });
  CDynamicElementManager::Instance()->SetDynamicElementManager(
      std::make_unique<CGameDynamicElementManager>());
  CFontManager::Instance()->Init();
  eng::LogDebug("CGameManager Init");
}

void CGameManager::Dispose() {
  CWindowManager::Instance()->Dispose();
  CDynamicElementManager::Instance()->ReleaseResources();
  eng::LogDebug("CGameManager Dispose");
}

void CGameManager::ChangeState(eGameSceneState state) {
  // The state starts as LOADING, so a first call with LOADING closes nothing and leaves the count
  // at 0, yet still opens the loading screen below.
  if (state != m_eGameState) {
    ++m_closeAllCount;
    if (UIManager* ui = UIManager::Instance()) ui->CloseAllWnd();
  }
  // Set after the screens are closed, so code that runs during the closing still reads the old
  // state.
  m_eGameState = state;
  eng::LogInfo(eng::Str("Scene state ", SceneStateName(state)));
  if (state == eGameSceneState::LOADING) LoadingUI::Instance()->Open();
}

const char* CGameManager::SceneStateName(eGameSceneState state) {
  switch (state) {
    case eGameSceneState::LOADING:
      return "LOADING";
    case eGameSceneState::FloorScene:
      return "FloorScene";
    case eGameSceneState::GameScene:
      return "GameScene";
    case eGameSceneState::Story:
      return "Story";
  }
  return "LOADING";
}

}  // namespace mossgrove
