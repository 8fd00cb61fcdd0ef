#include "game/app/Driver.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Application.h"
#include "game/app/CGameManager.h"

namespace mossgrove {

void Driver::Awake() {
  // 1. A second driver never survives: its object goes and nothing else of the list runs.
  if (s_Instance && s_Instance.get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  // 2.
  s_Instance = this;
  m_isInstance = true;
  eng::LogInfo("Driver start");
  // 3.
  eng::Application::SetRunInBackground(false);
  eng::Application::SetTargetFrameRate(30);
  eng::World::DontDestroyOnLoad(gameObject());
  // 4. Without AR support the player record's ARMode is cleared (not saved here).
  // 5. CSoundManager.Init
  // 6.
  CGameManager::Instance()->Init();
  // 7. CAnalyticsManager.Init
  // 8. LoadingManager, TextureManager, UIManager (then UIManager.Init)
  // 9. SceneWrapper.EnterInitScene
  // 10. CInternetChecker.Init
  // 11.
  eng::StartRoutine(this, UpdateLoader());
}

void Driver::Update() {
  if (!m_isInstance) return;
  // Every frame, in this order: LoadingManager.Update, UIManager.Update, CInternetChecker.Update.
}

eng::Routine Driver::UpdateLoader() {
  while (true) {
    ++m_loaderTicks;  // LoadHelper.Update
    co_await eng::WaitForRealSeconds{0.02f};
  }
}

void Driver::OnDestroy() {
  if (!m_isInstance) return;
  // 1. CSoundManager.Dispose  2. CPlayerData.SaveData  3. TextureManager.Dispose  4. UIManager.Dispose
  // 5.
  CGameManager::Instance()->Dispose();
  // 6. Downloaded package cache cleared, unreferenced assets released.
  // 7.
  eng::LogInfo("Destroy driver");
}

}  // namespace mossgrove
