#include "game/app/CGameManager.h"

#include "engine/core/Log.h"

namespace mossgrove {

void CGameManager::Init() {
  // Order: scene manager (SceneWrapper.SetSceneManager), data-map loader (DataMapManager.SetDataMapLoader),
  // dynamic-element manager, fonts. Each joins here as its module lands.
  eng::LogDebug("CGameManager Init");
}

void CGameManager::Dispose() {
  // Order: the window manager's shared screens, then the dynamic elements.
  eng::LogDebug("CGameManager Dispose");
}

void CGameManager::ChangeState(eGameSceneState state) {
  if (state != m_eGameState) {
    ++m_closeAllCount;  // UIManager.CloseAllWnd joins here with the screen manager
  }
  m_eGameState = state;
  // LOADING opens the loading screen (LoadingUI) once the status screens exist.
}

}  // namespace mossgrove
