#pragma once
// DriverSettings are the values given to the driver object in the main scene (the program sets them from
// its command line); the driver hands what a manager needs to that manager's Init. DriverObjects are the
// driver's scene objects that scene parts which are not managers need (the battle's AR background, the
// home scene's background, which the driver keeps across scenes below its own object); they read the
// running driver's through DriverObjects::Running(), so nothing below the driver names it. Main thread
// only.
#include "engine/core/GameObject.h"
#include "game/util/GameState.h"

namespace mossgrove {

struct DriverSettings {
  bool bLock = true;
  bool bUseServerStorage = false;
};

class DriverObjects {
 public:
  virtual ~DriverObjects() = default;

  eng::ObjectRef<eng::GameObject> backgroundAR;
  /// Made on the first home visit and kept by the driver across scenes.
  eng::ObjectRef<eng::GameObject> HomeBackground;
  /// The driver's own object, which lives across scenes.
  virtual eng::GameObject* DriverObject() = 0;

  /// The running driver's objects; null before the driver wakes and after it is destroyed.
  static DriverObjects* Running() { return s_Running; }
  /// The driver installs itself when it wakes and removes itself when it goes.
  static void SetRunning(DriverObjects* driver);

 private:
  static inline DriverObjects* s_Running = nullptr;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
