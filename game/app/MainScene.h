#pragma once
// MainScene builds the main scene "Main": the driver's object with the three screen canvases below it
// ("CanvasUI", "CanvasLayer1", "CanvasLayer2", drawn in that order), so they live across scene loads with
// the driver. Loading it again makes a second driver, which removes itself at once.
#include "game/core/DriverSettings.h"
#include "game/util/GameState.h"

namespace mossgrove {

class Driver;

class MainScene {
 public:
  /// What the next Load gives the driver; the program sets it from the command line.
  static void SetDriverSettings(const DriverSettings& settings) { s_settings = settings; }
  /// Replaces the current scene by "Main"; returns the new scene's driver (already gone when a driver
  /// existed before).
  static Driver* Load();

 private:
  static inline DriverSettings s_settings;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
