#include "game/ui/CKeyboardActions.h"

#include <array>
#include <string>

#include "engine/input/Input.h"
#include "game/data/Panel_Name.h"
#include "game/services/CWebviewManager.h"
#include "game/ui/BaseMediator.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {
namespace {

// A screen's ways back, in the order asked: the guide's detail page closes before the guide.
constexpr std::array<const char*, 7> kBackButtons = {
    "(Button)ExitGuideDetail", "(Button)ExitGuide", "(Button)Exit", "(Button)Close",
    "(Button)Cancel_EN",       "(Button)Cancel_JP", "(Button)OK",
};
// A screen's forward buttons, in the order asked.
constexpr std::array<const char*, 12> kForwardButtons = {
    "(Button)OK",          "(Button)ClearCourseOK", "(Button)GetMedalOK", "(Button)CharacterOK",
    "(Button)NextStageOK", "(Button)OpenStageOK",   "(Button)GetOK",      "(Button)LoseOK",
    "(Button)Next",        "(Button)Replay",        "(Button)Update_JP",  "(Button)Update_EN",
};

bool IsSceneScreen(const BaseMediator& screen) {
  return screen.PanelName() == Panel_Name::Game || screen.PanelName() == Panel_Name::Home;
}

// Presses the first of `names` that the screen shows and that takes input, as a tap on it would.
template <size_t N>
bool PressFirst(BaseMediator& screen, const std::array<const char*, N>& names) {
  PanelUI* panel = screen.panel();
  if (!panel) return false;
  for (const char* name : names) {
    auto* button = dynamic_cast<ButtonUI*>(panel->FindElementBase(name));
    eng::GameObject* object = button ? button->ElementObj() : nullptr;
    if (!object || !object->activeInHierarchy()) continue;
    eng::ui::Button* control = button->Button();
    if (control && control->Press()) return true;
  }
  return false;
}

}  // namespace

const std::vector<CKeyboardActions::BackLink>& CKeyboardActions::BackChain() {
  // First to last; the first link that takes the press ends the walk.
  static const std::vector<BackLink> chain = {
      // A web page over the game closes first: it covers every screen.
      [](UIManager&) { return CWebviewManager::Instance()->HandleBack(); },
      &CKeyboardActions::CloseTopScreen,
      &CKeyboardActions::OpenGameMenu,
  };
  return chain;
}

BaseMediator* CKeyboardActions::TopScreen(const UIManager& ui) {
  const auto& open = ui.openList();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (*it && (*it)->IsOpen() && !IsSceneScreen(**it)) return *it;
  return nullptr;
}

bool CKeyboardActions::CloseTopScreen(UIManager& ui) {
  BaseMediator* top = TopScreen(ui);
  if (!top) return false;
  // A screen without a way back still takes the press: nothing opens beneath it. The tutorial's overlay
  // leads the player step by step; its OK is a step forward, never a way back.
  if (top->PanelName() != Panel_Name::Tutorial) PressFirst(*top, kBackButtons);
  return true;
}

bool CKeyboardActions::OpenGameMenu(UIManager& ui) {
  auto* hud = ui.GetMediator<BaseMediator>(Panel_Name::Game);
  if (!hud || !hud->IsOpen()) return false;
  // The gear decides when the menu may open, as it does for a tap.
  static constexpr std::array<const char*, 1> kGear = {"(Button)Setting"};
  PressFirst(*hud, kGear);
  return true;
}

bool CKeyboardActions::Back(UIManager& ui) {
  for (const BackLink& link : BackChain())
    if (link(ui)) return true;
  return false;
}

bool CKeyboardActions::Confirm(UIManager& ui) {
  BaseMediator* top = TopScreen(ui);
  return top && PressFirst(*top, kForwardButtons);
}

void CKeyboardActions::Step(UIManager* ui) {
  if (!ui) return;
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Back(*ui);
  if (eng::Input::GetKeyDown(eng::KeyCode::Return) || eng::Input::GetKeyDown(eng::KeyCode::Space))
    Confirm(*ui);
}

}  // namespace mossgrove
