#pragma once
// CHomeSceneLoading builds the home scene (scene table id 1). Created by the home scene controller, it puts
// the game into its LOADING state (which opens the loading screen), creates the home screens, preloads
// their panels in its last step and, once the scene is built, enters FloorScene and opens the home screen.
// Disposing it destroys its screens. Screens are added to `m_Screens` in the order they are created,
// preloaded and destroyed; the first one is the home screen that opens.
#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/content/BaseSceneLoading.h"
#include "game/core/eGameSceneState.h"

namespace mossgrove {

class BaseMediator;

class CHomeSceneLoading : public BaseSceneLoading {
 public:
  /// `changeState` moves the coarse scene state (the scene controller gives CGameManager.ChangeState).
  explicit CHomeSceneLoading(ChangeGameSceneState changeState = {});
  ~CHomeSceneLoading() override;

  void OtherDataLoadings() override {}
  void OtherLoadings() override;
  void LoadSceneCompleted() override;
  void Dispose() override;

  const std::vector<std::unique_ptr<BaseMediator>>& screens() const { return m_Screens; }

 private:
  void ChangeState(eGameSceneState state) {
    if (m_ChangeState) m_ChangeState(state);
  }

  ChangeGameSceneState m_ChangeState;
  eng::DisposableGroup m_Disposable;
  std::vector<std::unique_ptr<BaseMediator>> m_Screens;
};

}  // namespace mossgrove
