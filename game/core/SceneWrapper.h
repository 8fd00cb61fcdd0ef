#pragma once
// SceneWrapper is the game's one door to the scene flow: entering the init scene (once, from the driver),
// loading the home or the game scene (from the result screens, the menu, the course list), going on after
// the init scene, and reaching the current scene controller. The switching itself is the installed
// ISceneManager's (CSceneManager). A Singleton for the whole process; main thread only.
#include <memory>
#include <string>

#include "game/core/ISceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/core/Singleton.h"
#include "game/core/eSceneType.h"

namespace mossgrove {

class BaseSceneController;

class SceneWrapper : public Singleton<SceneWrapper> {
 public:
  /// The scene type last asked for with LoadScene.
  eSceneType CurScene = eSceneType::HOME;

  void SetSceneManager(std::unique_ptr<ISceneManager> manager) { m_ISceneManager = std::move(manager); }
  ISceneManager* sceneManager() const { return m_ISceneManager.get(); }

  /// Makes the init scene's controller (TInit, InitSceneController) current; it starts loading the data
  /// at once. The controller's class is the caller's (the driver's), so the scene switch needs nothing
  /// of the scenes above it.
  template <class TInit>
  void EnterInitScene() {
    SceneFrameWork::SceneFactory::Create<TInit>();
  }
  /// CurScene = type, then the scene manager's LoadScene (logged and ignored without one).
  void LoadScene(eSceneType type);
  void LoadNextSceneAfterInit();
  /// The current scene controller, or null.
  BaseSceneController* GetCurrentScene() const;
  /// The name of the current controller's scene object; empty when there is none.
  std::string GetCurrentSceneName() const;

 private:
  std::unique_ptr<ISceneManager> m_ISceneManager;
};

}  // namespace mossgrove
