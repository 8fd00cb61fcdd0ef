#pragma once
// CGameManager wires the pluggable pieces of the frame together (scene manager, data-map loader,
// dynamic-element manager) and keeps the coarse scene state. It lives for the whole process.
#include "game/core/Singleton.h"
#include "game/core/eGameSceneState.h"

namespace mossgrove {

class CGameManager : public Singleton<CGameManager> {
 public:
  eGameSceneState gameState() const { return m_eGameState; }

  /// Creates and installs the scene manager, the data-map loader and the dynamic-element manager, then
  /// initialises the fonts.
  void Init();
  /// Destroys the window manager's shared screens, then releases the dynamic elements.
  void Dispose();
  /// A change to a different state first closes every open screen; LOADING (even when current) opens the
  /// loading screen.
  void ChangeState(eGameSceneState state);
  /// Called by the scene manager when the init scene has finished; nothing to do.
  void OnInitSceneCompleted() {}

  static const char* SceneStateName(eGameSceneState state);

  /// How many times a change of state closed all screens.
  int closeAllCount() const { return m_closeAllCount; }

 private:
  eGameSceneState m_eGameState = eGameSceneState::LOADING;
  int m_closeAllCount = 0;
};

}  // namespace mossgrove
