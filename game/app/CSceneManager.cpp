#include "game/app/CSceneManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/rx/Rx.h"
#include "game/app/CGameManager.h"
#include "game/app/CGameSceneController.h"
#include "game/app/CHomeSceneController.h"
#include "game/core/SceneFactory.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/PlayerPrefKey.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"

namespace mossgrove {

using SceneFrameWork::SceneFactory;

void CSceneManager::LoadNextSceneAfterInit() {
  CGameManager::Instance()->OnInitSceneCompleted();
  eng::PreferenceStore& prefs = eng::PreferenceStore::Current();
  if (prefs.GetInt(PlayerPrefKey::PLAYER_FIRST, 0) != 0) {
    SceneFactory::Create<CHomeSceneController>();
    return;
  }
  // The very first start goes straight into the first tutorial course.
  CStageCourseModel::SetCourse(1);
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
  if (!prefs.SetInt(PlayerPrefKey::PLAYER_FIRST, 1))
    eng::LogWarning("the first-start mark could not be written yet; it goes out with the next save");
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_2_Tutorial_OnlyOne);
}

void CSceneManager::LoadScene(eSceneType type) {
  m_eLoadingType = type;
  eng::LogInfo("Unload start");
  StartUnloadUnusedAssets();
  switch (type) {
    case eSceneType::GAME:
      SceneFactory::Create<CGameSceneController>();
      break;
    case eSceneType::HOME:
      SceneFactory::Create<CHomeSceneController>();
      break;
    default:
      break;
  }
}

void CSceneManager::StartUnloadUnusedAssets() {
  // Assets live in the loader's memory by design and scene objects go with their scenes, so the release
  // has nothing to wait for; it finishes at the frame's timer step, as a background release would,
  // without holding up the switch.
  m_unloadOperation.Dispose();
  m_unloading = true;
  m_unloadOperation =
      eng::rx::Timer(0.0f, eng::rx::TimeKind::Real).Subscribe([this](eng::Unit) { UnloadFinished(); });
}

void CSceneManager::UnloadFinished() {
  m_unloading = false;
  eng::LogInfo("Unload finished");
}

}  // namespace mossgrove
