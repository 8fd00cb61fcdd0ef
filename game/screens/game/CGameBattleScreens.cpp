/*
 * Passes the battle's requests to the game screens, each looked up by name at the moment of the
 * call and not kept. When a screen is not found, the call does nothing or returns false; the
 * lookups made through Needed also log an error. The battle has to subscribe to a count's end
 * before it begins that count, and to set up the cooldown with InitCooldown before BeginCooldown.
 */
#include "game/screens/game/CGameBattleScreens.h"

#include "engine/core/Log.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CCooldownVM.h"
#include "game/screens/game/CGameSceneVM.h"
#include "game/screens/game/CGameSettingVM.h"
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

// The two count screens (ready-go, cooldown): when the count ends, and open-and-count.
template <class T>
void OnCountFinished(const char* name, std::function<void()> finished, eng::DisposableGroup& group) {
  // Without the screen, finished is never called; HasReadyGo and the result of InitCooldown tell
  // the caller beforehand. The subscription lives in the caller's group, which ends it.
  if (T* screen = Find<T>(name))
    screen->OnCountDownFinished().Subscribe([finished = std::move(finished)](eng::Unit) { finished(); },
                                            group);
}

template <class T>
void BeginCount(const char* name) {
  if (T* screen = Find<T>(name)) {
    // Open comes first because Begin can run to the end at once: a cooldown of zero without a word
    // finishes and closes inside Begin.
    screen->Open();
    screen->Begin();
  }
}

}  // namespace

bool CGameBattleScreens::HasReadyGo() {
  return Find<CReadyGoVM>(Panel_Name::ReadyGo) != nullptr;
}

void CGameBattleScreens::OnReadyGoFinished(std::function<void()> finished, eng::DisposableGroup& group) {
  OnCountFinished<CReadyGoVM>(Panel_Name::ReadyGo, std::move(finished), group);
}

void CGameBattleScreens::BeginReadyGo() {
  BeginCount<CReadyGoVM>(Panel_Name::ReadyGo);
}

void CGameBattleScreens::HideHudBackground() {
  if (auto* hud = Find<CGameSceneVM>(Panel_Name::Game)) hud->HideBackground();
}

void CGameBattleScreens::RefreshHud() {
  if (auto* hud = Find<CGameSceneVM>(Panel_Name::Game)) hud->RefreshData();
}

void CGameBattleScreens::RefreshMenu() {
  // The menu is preloaded later than the HUD, so it can exist before its elements are bound; until
  // then the refresh is skipped.
  if (auto* menu = Find<CGameSettingVM>(Panel_Name::Panel_Game_Settings))
    if (menu->initComponentDone()) menu->RefreshData();
}

bool CGameBattleScreens::InitCooldown(int count, const std::string& text) {
  CCooldownVM* cooldown = Needed<CCooldownVM>(Panel_Name::Cooldown);
  if (!cooldown) return false;
  cooldown->Init(count, text);
  return true;
}

void CGameBattleScreens::OnCooldownFinished(std::function<void()> finished, eng::DisposableGroup& group) {
  OnCountFinished<CCooldownVM>(Panel_Name::Cooldown, std::move(finished), group);
}

void CGameBattleScreens::BeginCooldown() {
  BeginCount<CCooldownVM>(Panel_Name::Cooldown);
}

// The medal flag picks which panel comes first, and it is chosen before Open. The list is copied,
// so the medal queue can shrink without changing the caller's statuses.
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
