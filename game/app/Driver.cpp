#include "game/app/Driver.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/AsyncFileReader.h"
#include "engine/net/HttpTransfers.h"
#include "engine/time/Application.h"
#include "game/app/CGameManager.h"
#include "game/app/InitSceneController.h"
#include "game/content/CTextureDynamic.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/TextureManager.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CInternetChecker.h"
#include "game/services/CSoundManager.h"
#include "game/services/CWebviewManager.h"
#include "game/ui/CKeyboardActions.h"
#include "game/ui/CUIAtlasCache.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"

namespace mossgrove {

const GameStatic Driver::s_GameState{"Driver::s_Instance", [] { s_Instance.reset(); },
                                     [] { return !s_Instance; }};

Driver::Driver() = default;
Driver::~Driver() {
  if (DriverObjects::Running() == this) DriverObjects::SetRunning(nullptr);
}

void Driver::Awake() {
  // 1. A second driver never survives: its object goes and nothing else of the list runs.
  if (s_Instance && s_Instance.get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  // 2.
  s_Instance = this;
  m_isInstance = true;
  DriverObjects::SetRunning(this);
  eng::LogInfo("Driver start");
  // 3.
  eng::Application::SetRunInBackground(false);
  eng::Application::SetTargetFrameRate(30);
  eng::World::DontDestroyOnLoad(gameObject());
  // 4. Without AR support the player record's ARMode is cleared (not saved here).
  if (!Utility::IsSupportedAR()) {
    if (Data* data = CPlayerData::Instance()->data.get()) data->ARMode = false;
  }
  // 5.
  CSoundManager::Instance()->Init(transform());
  // 6.
  CGameManager::Instance()->Init();
  // 7.
  CAnalyticsManager::Instance()->Init();
  // 8. LoadingManager, TextureManager, UIManager (then UIManager.Init)
  m_loadingManager = std::make_unique<LoadingManager>();
  m_textureManager = std::make_unique<TextureManager>();
  m_uiManager = std::make_unique<UIManager>();
  m_uiManager->Init(m_textureManager.get());
  // 9.
  SceneWrapper::Instance()->EnterInitScene<InitSceneController>();
  // 10.
  CInternetChecker::Instance()->Init();
  // 11.
  eng::StartRoutine(this, UpdateLoader());
}

void Driver::Update() {
  if (!m_isInstance) return;
  FrameStep(m_loadingManager.get(), m_uiManager.get());
}

void Driver::FrameStep(LoadingManager* loading, UIManager* ui) {
  // Every frame, in this order: LoadingManager.Update, UIManager.Update, CInternetChecker.Update, then the
  // desktop's keys on the screens; last, the canvas pictures follow a window that changed size.
  if (loading) loading->Update();
  if (ui) ui->Update();
  CKeyboardActions::Step(ui);
  CInternetChecker::Instance()->Update();
  CTextureDynamic::Instance()->FollowScreen();
  CUIAtlasCache::FollowScreen();
}

void Driver::LoaderTick(bool waitForReads) {
  if (waitForReads) eng::AsyncFileReader::Drain();
  LoadHelper::Update();
}

eng::Routine Driver::UpdateLoader() {
  while (true) {
    ++m_loaderTicks;
    // A simulated clock (headless, or --fixed-step) runs frames as fast as the machine allows, faster than
    // package files can be read: the tick lets the reads started so far finish, so a headless run loads the
    // same way on any machine instead of outrunning its own storage.
    LoaderTick(eng::Application::stepsFrames());
    co_await eng::WaitForRealSeconds{0.02f};
  }
}

void Driver::OnDestroy() {
  if (!m_isInstance) return;
  if (DriverObjects::Running() == this) DriverObjects::SetRunning(nullptr);
  // 1.
  CSoundManager::Instance()->Dispose();
  // 2.
  CPlayerData::Instance()->SaveData();
  // 3.
  if (m_textureManager) m_textureManager->Dispose();
  // 4.
  if (m_uiManager) m_uiManager->Dispose();
  // 5.
  CGameManager::Instance()->Dispose();
  // 6. Downloaded package cache cleared, unreferenced assets released; what is still being downloaded
  // (a page's fetch, the content server's files) ends, and an open web page with it.
  CWebviewManager::Instance()->CloseWebview();
  eng::net::HttpTransfers::ResetShared();
  // 7.
  eng::LogInfo("Destroy driver");
  // The managers go with the driver; the jobs and screens that outlive it no longer reach them.
  m_uiManager.reset();
  m_textureManager.reset();
  m_loadingManager.reset();
  // Every manager, model, registry and hook back to how the process started.
  ResetGameState();
}

}  // namespace mossgrove
