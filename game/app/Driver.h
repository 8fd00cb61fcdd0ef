#pragma once
// Driver is the one persistent object of the running game. Created when the main scene "Main" first
// loads, it configures the process, creates the long-lived managers in a fixed order, enters the init
// scene, forwards each frame to the managers that need a per-frame step, runs the loader's 0.02 s tick,
// and on destruction (application end) shuts the managers down in a fixed order. A second driver (the
// main scene loaded again) destroys its own object at once and changes nothing.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "game/core/DriverSettings.h"
#include "game/util/GameState.h"

namespace mossgrove {

class LoadingManager;
class UIManager;
class TextureManager;

class Driver : public eng::Behaviour, public DriverSettings, public DriverObjects {
 public:
  /// The one live driver; null until the first driver is created (and after it is destroyed).
  static Driver* Instance() { return s_Instance.get(); }

  // The settings given to the driver object in the scene are its DriverSettings (bLock,
  // bUseServerStorage) and DriverObjects (backgroundAR, HomeBackground); their defaults are the structs'.
  eng::GameObject* DriverObject() override { return gameObject(); }

  /// The managers the driver owns, made at its creation (null on a driver that removed itself).
  LoadingManager* loadingManager() const { return m_loadingManager.get(); }
  UIManager* uiManager() const { return m_uiManager.get(); }
  TextureManager* textureManager() const { return m_textureManager.get(); }

  Driver();
  ~Driver() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// The driver's step of every frame, in its order: the loading job's progress, then each open screen's
  /// step, then the pending connectivity check. A manager that is absent is passed over. Test worlds that
  /// stand in for the driver call this same step.
  static void FrameStep(LoadingManager* loading, UIManager* ui);
  /// One loader tick (every 0.02 s of real time): the asset requests advance. With `waitForReads` the
  /// package reads started so far finish first (headless runs, test worlds).
  static void LoaderTick(bool waitForReads);

  /// Loader ticks run so far (read by tests).
  long loaderTicks() const { return m_loaderTicks; }

 private:
  eng::Routine UpdateLoader();

  static inline eng::ObjectRef<Driver> s_Instance;
  static const GameStatic s_GameState;
  bool m_isInstance = false;
  std::unique_ptr<LoadingManager> m_loadingManager;
  std::unique_ptr<UIManager> m_uiManager;
  std::unique_ptr<TextureManager> m_textureManager;
  long m_loaderTicks = 0;
};

}  // namespace mossgrove
