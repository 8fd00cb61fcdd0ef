#pragma once
// CGameSceneLoading builds the game scene (scene table id 2) for the course held in CStageCourseModel.
// Created by the game scene controller, it puts the game into its LOADING state, creates the game screens
// (the tutorial screen only on tutorial courses), asks for the course's tables in step 8, preloads the
// first screens in step 9 and, once the scene is built, enters GameScene, keeps the loading screen up
// through its next delayed close (the battle closes it when its board has loaded), opens the first screens
// and preloads the rest. Disposing it saves the player record and destroys its screens.
#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/content/BaseSceneLoading.h"
#include "game/core/eGameSceneState.h"

namespace mossgrove {

class BaseMediator;

class CGameSceneLoading : public BaseSceneLoading {
 public:
  /// `changeState` moves the coarse scene state (the scene controller gives CGameManager.ChangeState).
  explicit CGameSceneLoading(ChangeGameSceneState changeState = {});
  ~CGameSceneLoading() override;

  void OtherDataLoadings() override;
  void OtherLoadings() override;
  void LoadSceneCompleted() override;
  void Dispose() override;

  /// Screens preloaded in step 9, in order (the HUD first); the first is opened when the scene is built.
  const std::vector<std::unique_ptr<BaseMediator>>& firstScreens() const { return m_FirstScreens; }
  /// Screens preloaded once the scene is built.
  const std::vector<std::unique_ptr<BaseMediator>>& laterScreens() const { return m_LaterScreens; }
  bool hasTutorial() const { return m_bTutorial; }

 private:
  /// The tutorial controller (made here, on every course) becomes the board's gate and the game controller's
  /// way to begin a tutorial.
  void InstallTutorial();
  void ChangeState(eGameSceneState state) {
    if (m_ChangeState) m_ChangeState(state);
  }

  ChangeGameSceneState m_ChangeState;
  eng::DisposableGroup m_Disposable;
  std::vector<std::unique_ptr<BaseMediator>> m_FirstScreens;
  std::vector<std::unique_ptr<BaseMediator>> m_LaterScreens;
  bool m_bTutorial = false;
  bool m_bDisposed = false;
};

}  // namespace mossgrove
