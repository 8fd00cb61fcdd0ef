#pragma once
// ISceneManager is the pluggable scene switch behind SceneWrapper: what comes after the init scene, and
// loading the home or the game scene. The game installs CSceneManager (CGameManager::Init).
#include "game/core/eSceneType.h"

namespace mossgrove {

class ISceneManager {
 public:
  virtual ~ISceneManager() = default;
  virtual void LoadNextSceneAfterInit() = 0;
  virtual void LoadScene(eSceneType type) = 0;
};

}  // namespace mossgrove
