#pragma once
// eGameSceneState is the game's coarse scene state, kept by CGameManager: the loading screen is up, the
// home scene ("floor") or the game scene is shown. The scene loading jobs move it through the action
// their scene controller gives them (CGameManager.ChangeState in the game), so they never name the
// manager above them.
#include <functional>

namespace mossgrove {

enum class eGameSceneState {
  LOADING = 0,
  FloorScene = 1,
  GameScene = 2,
  Story = 3,  // never entered
};

/// How a scene loading job changes the coarse scene state; empty changes nothing.
using ChangeGameSceneState = std::function<void(eGameSceneState)>;

}  // namespace mossgrove
