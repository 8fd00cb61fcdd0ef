#include "game/content/CHomeSceneLoading.h"

#include "game/app/CGameManager.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

CHomeSceneLoading::CHomeSceneLoading() {
  CGameManager::Instance()->ChangeState(eGameSceneState::LOADING);
  // The home screens join m_Screens here, in the order: home HUD, character choice, settings, guide,
  // home offer, locked-stage information.
}

CHomeSceneLoading::~CHomeSceneLoading() = default;

void CHomeSceneLoading::OtherLoadings() {
  for (auto& screen : m_Screens) screen->PreloadUI();
}

void CHomeSceneLoading::LoadSceneCompleted() {
  CGameManager::Instance()->ChangeState(eGameSceneState::FloorScene);
  if (!m_Screens.empty()) m_Screens.front()->Open();
}

void CHomeSceneLoading::Dispose() {
  BaseSceneLoading::Dispose();
  m_Disposable.Clear();
  for (auto& screen : m_Screens) screen->DestroyAll();
  m_Screens.clear();
}

}  // namespace mossgrove
