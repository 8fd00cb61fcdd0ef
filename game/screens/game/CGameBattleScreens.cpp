#include "game/screens/game/CGameBattleScreens.h"

#include "engine/core/Log.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CCooldownVM.h"
#include "game/screens/game/CGameSceneVM.h"
#include "game/screens/game/CLoseVM.h"
#include "game/screens/game/CReadyGoVM.h"
#include "game/ui/UIManager.h"

namespace mossgrove {
namespace {

template <class T>
T* Find(const char* name) {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->GetMediator<T>(name) : nullptr;
}

// The screens the battle cannot do without say so in the log.
template <class T>
T* Needed(const char* name) {
  T* screen = Find<T>(name);
  if (!screen) eng::LogError(eng::Str("Battle: no screen ", name));
  return screen;
}

}  // namespace

bool CGameBattleScreens::HasReadyGo() {
  return Find<CReadyGoVM>(Panel_Name::ReadyGo) != nullptr;
}

void CGameBattleScreens::OnReadyGoFinished(std::function<void()> finished, eng::DisposableGroup& group) {
  if (auto* readyGo = Find<CReadyGoVM>(Panel_Name::ReadyGo))
    readyGo->OnCountDownFinished().Subscribe([finished](eng::Unit) { finished(); }, group);
}

void CGameBattleScreens::BeginReadyGo() {
  if (auto* readyGo = Find<CReadyGoVM>(Panel_Name::ReadyGo)) {
    readyGo->Open();
    readyGo->Begin();
  }
}

void CGameBattleScreens::HideHudBackground() {
  if (auto* hud = Find<CGameSceneVM>(Panel_Name::Game)) hud->HideBackground();
}

void CGameBattleScreens::RefreshHud() {
  if (auto* hud = Find<CGameSceneVM>(Panel_Name::Game)) hud->RefreshData();
}

bool CGameBattleScreens::InitCooldown(int count, const std::string& text) {
  CCooldownVM* cooldown = Needed<CCooldownVM>(Panel_Name::Cooldown);
  if (!cooldown) return false;
  cooldown->Init(count, text);
  return true;
}

void CGameBattleScreens::OnCooldownFinished(std::function<void()> finished, eng::DisposableGroup& group) {
  if (auto* cooldown = Find<CCooldownVM>(Panel_Name::Cooldown))
    cooldown->OnCountDownFinished().Subscribe([finished](eng::Unit) { finished(); }, group);
}

void CGameBattleScreens::BeginCooldown() {
  if (auto* cooldown = Find<CCooldownVM>(Panel_Name::Cooldown)) {
    cooldown->Open();
    cooldown->Begin();
  }
}

void CGameBattleScreens::ShowClear(const std::vector<eClearStatus>& statuses, bool medal) {
  CClearVM* clear = Needed<CClearVM>(Panel_Name::GameClear);
  if (!clear) return;
  if (medal)
    clear->EnterClearGetMedal(statuses);
  else
    clear->EnterClearCouse(statuses);
  clear->Open();
}

void CGameBattleScreens::CloseClear() {
  if (auto* clear = Find<CClearVM>(Panel_Name::GameClear)) clear->Close();
}

void CGameBattleScreens::ShowLose() {
  if (CLoseVM* lose = Needed<CLoseVM>(Panel_Name::GameLose)) {
    lose->EnterLose();
    lose->Open();
  }
}

void CGameBattleScreens::CloseLose() {
  if (auto* lose = Find<CLoseVM>(Panel_Name::GameLose)) lose->Close();
}

}  // namespace mossgrove
