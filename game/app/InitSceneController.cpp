/*
 * Runs the init scene as a chain of states, where entering a state does its work and leads to the
 * next: local files, the server's files if the driver asks for them, sounds, then the next scene.
 * The constructor starts the chain, and the OnLoadComplete streams of the local job and the server
 * manager carry it across the waits. Once Dispose has set m_bDisposed, ChangeState does nothing.
 */
#include "game/app/InitSceneController.h"

#include "engine/core/Log.h"
#include "game/app/CWindowManager.h"
#include "game/app/Driver.h"
#include "game/content/CDynamicElementManager.h"
#include "game/core/SceneWrapper.h"
#include "game/data/DataMapManager.h"
#include "game/services/CAdManager.h"
#include "game/services/CSoundManager.h"

namespace mossgrove {

const GameStatic InitSceneController::s_GameState{"InitSceneController::s_serverFactory",
                                                  [] { s_serverFactory = nullptr; },
                                                  [] { return !s_serverFactory; }};

const char* InitSceneStateName(InitSceneState state) {
  switch (state) {
    case InitSceneState::None:
      return "None";
    case InitSceneState::LoadFileLocal:
      return "LoadFileLocal";
    case InitSceneState::LoadFileFromServer:
      return "LoadFileFromServer";
    case InitSceneState::LoadData:
      return "LoadData";
    case InitSceneState::InitSceneFinished:
      return "InitSceneFinished";
  }
  return "None";
}

InitSceneController::InitSceneController() : m_ClientInitLoading(std::make_unique<ClientInitLoading>()) {
  // Without a factory the pointer stays null, and EnterLoadFileFromServer falls back to the local
  // data.
  if (s_serverFactory) m_ServerFileManager = s_serverFactory();
  AddListeners();
  ChangeState(InitSceneState::LoadFileLocal);
}

InitSceneController::~InitSceneController() = default;

void InitSceneController::ChangeState(InitSceneState newState) {
  if (m_bDisposed) return;
  m_InitSceneState = newState;
  eng::LogInfo(eng::Str("State ", InitSceneStateName(newState)));
  switch (newState) {
    case InitSceneState::LoadFileLocal:
      EnterLoadFileLocal();
      break;
    case InitSceneState::LoadFileFromServer:
      EnterLoadFileFromServer();
      break;
    case InitSceneState::LoadData:
      CSoundManager::Instance()->LoadAndCache();
      // A nested call: it returns only after the finished state has disposed this controller, so
      // nothing that uses members may follow it.
      ChangeState(InitSceneState::InitSceneFinished);
      break;
    case InitSceneState::InitSceneFinished:
      // This disposes this controller (the next scene's controller takes over); nothing of it runs after,
      // only the advert manager's start, which needs nothing of this controller.
      SceneWrapper::Instance()->LoadNextSceneAfterInit();
      CAdManager::Instance()->Init(Driver::Instance());
      break;
    case InitSceneState::None:
      break;
  }
}

void InitSceneController::EnterLoadFileLocal() {
  // Subscribed before the job starts, so that an early completion is not missed; the server fetch
  // keeps the same order.
  m_jobSubscription =
      m_ClientInitLoading->OnLoadComplete.Subscribe([this](eng::Unit) { OnLocalFilesLoaded(); });
  m_ClientInitLoading->StartLoading();
  DataMapManager::Instance()->LoadFile();
  CDynamicElementManager::Instance()->Init();
  CWindowManager::Instance()->Preload();
  // Comes last, because the completion may fire from here and move the state on. Work that the
  // next states rely on belongs above this line.
  m_ClientInitLoading->EndLoading();
}

void InitSceneController::EnterLoadFileFromServer() {
  if (!m_ServerFileManager) {
    eng::LogWarning("the content-server update is not part of this build; the local data is used");
    ChangeState(InitSceneState::LoadData);
    return;
  }
  m_serverSubscription =
      m_ServerFileManager->OnLoadComplete.Subscribe([this](eng::Unit) { OnServerFilesLoaded(); });
  m_ServerFileManager->StartLoadFiles();
}

// Both run inside the notification they end: only members are used after the Dispose.
void InitSceneController::OnLocalFilesLoaded() {
  m_jobSubscription.Dispose();
  Driver* driver = Driver::Instance();
  // A missing driver counts as no server storage.
  ChangeState(driver && driver->bUseServerStorage ? InitSceneState::LoadFileFromServer
                                                  : InitSceneState::LoadData);
}

void InitSceneController::OnServerFilesLoaded() {
  m_serverSubscription.Dispose();
  ChangeState(InitSceneState::LoadData);
}

void InitSceneController::Dispose() {
  SceneController::Dispose();
  // Set before the jobs are disposed, so a completion raised while they shut down cannot enter
  // another state.
  m_bDisposed = true;
  m_jobSubscription.Dispose();
  m_serverSubscription.Dispose();
  if (m_ClientInitLoading) m_ClientInitLoading->Dispose();
  if (m_ServerFileManager) m_ServerFileManager->Dispose();
}

}  // namespace mossgrove
