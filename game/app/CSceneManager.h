#pragma once
// CSceneManager is the game's scene switch: the home or the game scene by type (after starting to release
// what nothing uses any more), and the choice after the init scene between the first tutorial course (the
// very first start) and home. Installed in SceneWrapper by CGameManager::Init.
#include "engine/rx/Disposable.h"
#include "game/core/ISceneManager.h"

namespace mossgrove {

class CSceneManager : public ISceneManager {
 public:
  ~CSceneManager() override { m_unloadOperation.Dispose(); }

  /// First start (no "FIRST" preference): course 1, the game scene, "FIRST" = 1 and the tutorial's
  /// analytics event. Otherwise the home scene, without the release step of LoadScene.
  void LoadNextSceneAfterInit() override;
  /// Logs "Unload start", starts the release (it logs "Unload finished" when done, not waited for), then
  /// switches: GAME and HOME build their controllers; other types do nothing.
  void LoadScene(eSceneType type) override;

  eSceneType loadingType() const { return m_eLoadingType; }
  bool unloadPending() const { return m_unloading; }

 private:
  void StartUnloadUnusedAssets();
  void UnloadFinished();

  eSceneType m_eLoadingType = eSceneType::HOME;
  bool m_unloading = false;
  eng::Disposable m_unloadOperation;
};

}  // namespace mossgrove
