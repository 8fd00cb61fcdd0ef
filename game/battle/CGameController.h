#pragma once
// CGameController joins the battle to its display mode (normal, or AR on a device that supports it) and
// starts play: it loads the display object when the battle begins, fills the tray once that has loaded,
// applies the player's AR setting, opens the ready-go count a second later (closing the loading screen)
// and moves the battle to its puzzle state when the count ends, beginning the tutorial on tutorial
// courses. The HUD's AR switches, the AR note and the result screens use it to switch, re-place and hide
// the board. A controller of the registry, removed with the battle. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"
#include "game/core/IController.h"

namespace mossgrove {

class CARBaseState;

class CGameController : public IController {
 public:
  /// From the display object's arrival to the ready-go count, and from its opening to the placement.
  static constexpr float kReadyGoDelay = 1.0f;
  static constexpr float kPlaceDelay = 0.05f;

  /// Picks the display mode: the AR one when the device supports AR, the plain one otherwise.
  CGameController();
  ~CGameController() override;
  CGameController(const CGameController&) = delete;
  CGameController& operator=(const CGameController&) = delete;

  void LoadObjects() override {}
  /// The display mode's Init, then its LoadObjects (which calls LoadObjectsCompleted when it has loaded).
  void Init();
  /// Fills the tray, then CheckCoolDownLoadCompleted.
  void LoadObjectsCompleted();
  /// With the board root still there: the mode applied, and a second later the loading screen closed,
  /// the HUD's background faded, the ready-go count opened and started, and the board placed 0.05 s
  /// after that; the count's end goes on to GoToPuzzle.
  void CheckCoolDownLoadCompleted();
  /// The display mode's Enter, then ChangeGameMode.
  void UpdateGameMode();
  /// Applies the player's ARMode: the AR camera and backgrounds on or off, the board placed, the camera
  /// handlers switched. The HUD's AR switches call it after changing ARMode.
  void ChangeGameMode();
  /// Play begins: this controller's timers end, the tutorial begins on a tutorial course, Puzzle.
  void GoToPuzzle();
  /// Re-places the board (the AR note's OK, the HUD's reset).
  void ResetPos();
  /// Hides the board for leaving the course (the result screens and the menu).
  void HideToExit();
  void Dispose() override;

  CARBaseState* ARGameState() const { return m_ARGameState.get(); }

  /// How a tutorial course's tutorial begins (installed by the tutorial; nothing happens without it).
  static inline std::function<void(uint32_t tutorialId)> BeginTutorial;

 private:
  std::unique_ptr<eng::DisposableGroup> m_Disposable;
  std::unique_ptr<CARBaseState> m_ARGameState;
};

}  // namespace mossgrove
