#pragma once
// IBattleScreens is what the battle asks of the game scene's screens: the ready-go and cooldown counts,
// the HUD, the in-game menu, the clear and the lose screen. The battle never names those screens; the game
// scene's loading job installs their answers (CGameBattleScreens) when it creates them and resets them when
// it is disposed. Until something is installed the battle plays as in a scene without screens: there is no
// ready-go count (play begins at once), the cooldown has no count to end it, and the rest goes nowhere.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/battle/eClearStatus.h"
#include "game/util/GameState.h"

namespace mossgrove {

class IBattleScreens {
 public:
  virtual ~IBattleScreens() = default;

  /// Is there a ready-go screen?
  virtual bool HasReadyGo() { return false; }
  /// `finished` runs (subscribed in `group`) when the ready-go count ends.
  virtual void OnReadyGoFinished(std::function<void()> /*finished*/, eng::DisposableGroup& /*group*/) {}
  /// Opens the ready-go screen and starts its count.
  virtual void BeginReadyGo() {}
  /// The HUD hides its loading background; RefreshHud redraws its figures.
  virtual void HideHudBackground() {}
  virtual void RefreshHud() {}
  /// The in-game menu redraws its figures and route pages (back on page 1).
  virtual void RefreshMenu() {}
  /// Sets the cooldown screen's count and text; false when the scene has no cooldown screen.
  virtual bool InitCooldown(int /*count*/, const std::string& /*text*/) { return false; }
  virtual void OnCooldownFinished(std::function<void()> /*finished*/, eng::DisposableGroup& /*group*/) {}
  /// Opens the cooldown screen and starts its count.
  virtual void BeginCooldown() {}
  /// Fills the clear screen for the run's statuses (the medal page when `medal`) and opens it.
  virtual void ShowClear(const std::vector<eClearStatus>& /*statuses*/, bool /*medal*/) {}
  virtual void CloseClear() {}
  virtual void ShowLose() {}
  virtual void CloseLose() {}
};

/// The installed screens of the battle; a do-nothing IBattleScreens until the game scene installs its own.
class CBattleScreens {
 public:
  static void Install(std::unique_ptr<IBattleScreens> screens);
  /// Back to no screens (the game scene ended; tests).
  static void Reset();
  static IBattleScreens& Get() {
    static IBattleScreens none;
    return Slot() ? *Slot() : none;
  }

 private:
  static std::unique_ptr<IBattleScreens>& Slot() {
    static std::unique_ptr<IBattleScreens> s_Screens;
    return s_Screens;
  }
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
