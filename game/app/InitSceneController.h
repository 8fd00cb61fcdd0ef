#pragma once
// InitSceneController runs the init scene: it loads the local data (the five global tables, the UI element
// templates and the window manager's two screens) in one job, refreshes the data from the content server
// when the driver's bUseServerStorage asks for it, caches the sounds, and then hands over to the scene
// manager (the first tutorial course or home). Each state change logs "State " and the state's name. Made
// current by SceneWrapper::EnterInitScene.
#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "game/app/IServerFileManager.h"
#include "game/content/ClientInitLoading.h"
#include "game/content/SceneController.h"
#include "game/util/GameState.h"

namespace mossgrove {

enum class InitSceneState {
  None = 0,
  LoadFileLocal = 1,
  LoadFileFromServer = 2,
  LoadData = 3,
  InitSceneFinished = 4
};

const char* InitSceneStateName(InitSceneState state);

class InitSceneController : public SceneController {
 public:
  InitSceneController();
  ~InitSceneController() override;

  void Dispose() override;
  void ChangeState(InitSceneState newState);
  InitSceneState state() const { return m_InitSceneState; }

  /// How the content-server update is made (installed by the content-server module); without one the
  /// server state has nothing to fetch and goes on at once.
  using ServerFileManagerFactory = std::function<std::unique_ptr<IServerFileManager>()>;
  static void SetServerFileManagerFactory(ServerFileManagerFactory factory) {
    s_serverFactory = std::move(factory);
  }

 private:
  void EnterLoadFileLocal();
  void EnterLoadFileFromServer();
  void OnLocalFilesLoaded();
  void OnServerFilesLoaded();

  std::unique_ptr<ClientInitLoading> m_ClientInitLoading;
  std::unique_ptr<IServerFileManager> m_ServerFileManager;
  InitSceneState m_InitSceneState = InitSceneState::None;
  eng::Disposable m_jobSubscription;
  eng::Disposable m_serverSubscription;
  bool m_bDisposed = false;
  static inline ServerFileManagerFactory s_serverFactory;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
