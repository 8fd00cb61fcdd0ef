#include "game/content/CGameSceneLoading.h"

#include "game/app/CGameManager.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/DataMapManager.h"
#include "game/ui/BaseMediator.h"
#include "game/ui/LoadingUI.h"

namespace mossgrove {

CGameSceneLoading::CGameSceneLoading() {
  CGameManager::Instance()->ChangeState(eGameSceneState::LOADING);
  m_bTutorial = CStageCourseModel::courseData && CStageCourseModel::courseData->TutorialID != 0;
  // The game screens join the two lists here: first the HUD, the ready-go count, the tutorial screen (on
  // tutorial courses only) and the AR note; later the in-game menu, the clear and lose screens, the guide
  // and the reward offer.
}

CGameSceneLoading::~CGameSceneLoading() = default;

void CGameSceneLoading::OtherDataLoadings() { DataMapManager::Instance()->LoadFileOfMap(); }

void CGameSceneLoading::OtherLoadings() {
  for (auto& screen : m_FirstScreens) screen->PreloadUI();
}

void CGameSceneLoading::LoadSceneCompleted() {
  CGameManager::Instance()->ChangeState(eGameSceneState::GameScene);
  // The battle closes the loading screen once its board is up.
  LoadingUI::Instance()->ForceOpen();
  if (!m_FirstScreens.empty()) m_FirstScreens.front()->Open();
  for (auto& screen : m_LaterScreens) screen->PreloadUI();
}

void CGameSceneLoading::Dispose() {
  BaseSceneLoading::Dispose();
  if (!m_bDisposed) CPlayerData::Instance()->SaveData();
  m_bDisposed = true;
  m_Disposable.Clear();
  for (auto& screen : m_FirstScreens) screen->DestroyAll();
  for (auto& screen : m_LaterScreens) screen->DestroyAll();
  m_FirstScreens.clear();
  m_LaterScreens.clear();
}

}  // namespace mossgrove
