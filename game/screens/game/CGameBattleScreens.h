#pragma once
// CGameBattleScreens answers the battle's questions about the game scene's screens (IBattleScreens) with
// the screens the game scene's loading job made: each call finds its screen by name in the UI manager,
// so a screen that is gone is simply not there. Installed by CGameSceneLoading when it creates the
// screens and reset when it is disposed.
#include "game/battle/IBattleScreens.h"

namespace mossgrove {

class CGameBattleScreens : public IBattleScreens {
 public:
  bool HasReadyGo() override;
  void OnReadyGoFinished(std::function<void()> finished, eng::DisposableGroup& group) override;
  void BeginReadyGo() override;
  void HideHudBackground() override;
  void RefreshHud() override;
  void RefreshMenu() override;
  bool InitCooldown(int count, const std::string& text) override;
  void OnCooldownFinished(std::function<void()> finished, eng::DisposableGroup& group) override;
  void BeginCooldown() override;
  void ShowClear(const std::vector<eClearStatus>& statuses, bool medal) override;
  void CloseClear() override;
  void ShowLose() override;
  void CloseLose() override;
};

}  // namespace mossgrove
