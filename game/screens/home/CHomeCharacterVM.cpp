/*
 * Shows three character slots with the player's medals against what each slot requires, and lets
 * an owned character be chosen. The player's record decides what is drawn: a click changes
 * selectedIndexCharacter there, and Refresh then redraws every slot from it and has the home
 * screen follow. InitComponent must bind the groups and icons before Refresh draws them, as
 * Refresh fetches only the medal texts itself. A slot's index counts from 0 and is also the
 * character's number in CharacterHas, while the panel's element names count from 1.
 */
#include "game/screens/home/CHomeCharacterVM.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/CPlayerData.h"
#include "game/data/Constants.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CHomeGuideVM.h"
#include "game/screens/home/CHomeSceneVM.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CMediatorMovementStyle.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {

namespace {

// Gives null when the button or the named child is not there, which Show accepts.
eng::GameObject* Group(ButtonUI* button, const char* name) {
  eng::GameObject* go = button ? button->ElementObj() : nullptr;
  eng::Transform* t = go ? go->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void Show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

template <class T>
T* Screen(const char* name) {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->GetMediator<T>(name) : nullptr;
}

}  // namespace

void CHomeCharacterUI::Show(bool selected, bool notSelected, bool notHave) {
  // The qualified name is needed: inside this class, Show alone finds the member with three flags
  // and hides the free function.
  mossgrove::Show(SelectedGroup, selected);
  mossgrove::Show(NoSelectedGroup, notSelected);
  mossgrove::Show(NotHaveGroup, notHave);
  // The icons depend on ownership alone, so a selected and an unselected slot both show the Have
  // icon.
  if (Have) Have->SetActive(!notHave);
  if (NotHave) NotHave->SetActive(notHave);
}

// Each of the three setters passes exactly one true, so a slot is in one state at a time.
void CHomeCharacterUI::SetSelected() {
  Show(true, false, false);
}
void CHomeCharacterUI::SetNotSelected() {
  Show(false, true, false);
}
void CHomeCharacterUI::SetNotHave() {
  Show(false, false, true);
}

CHomeCharacterVM::CHomeCharacterVM() {
  SetPanelName(Panel_Name::HomeCharacter);
  SetStyle(std::make_unique<CMediatorMovementStyle>(this, eng::Vec3(0.0f), eng::Vec3(0.0f, -1920.0f, 0.0f),
                                                    0.2f, 0.2f));
  m_eMediatorLayer = eMediatorLayer::Layer1;
}

CHomeCharacterVM::~CHomeCharacterVM() {
  m_Disposable.Dispose();
}

void CHomeCharacterVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  for (int i = 0; i < 3; ++i) {
    // Slot 0 belongs to "(Button)Character1" and slot 2 to "(Button)Character3".
    const std::string n = std::to_string(i + 1);
    ButtonUI* button = m_panel->GetElement<ButtonUI>("(Button)Character" + n);
    CHomeCharacterUI& slot = characters[static_cast<size_t>(i)];
    slot.SelectedGroup = Group(button, "Selected");
    slot.NoSelectedGroup = Group(button, "NotSelected");
    slot.NotHaveGroup = Group(button, "NotHave");
    slot.Have = m_panel->GetElement<ImageUI>("(Image)iconHave" + n);
    slot.NotHave = m_panel->GetElement<ImageUI>("(Image)iconNotHave" + n);
    // The index is captured by value, so each button keeps its own after the loop has moved on.
    if (button) button->SetClickDelegate([this, i] { OnClickCharacter(i); });
  }
  DefaultSwitchLanguage();
  for (const char* name : {"(Button)Exit", "(Button)OK"})
    if (ButtonUI* b = m_panel->GetElement<ButtonUI>(name))
      b->SetClickDelegate([this] {
        CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
        Close();
      });
  // Runs after the loop above, since it switches the groups and icons bound there.
  Refresh();
  for (const char* name : {"(Button)Medal_EN", "(Button)Medal_JP"})
    if (ButtonUI* b = m_panel->GetElement<ButtonUI>(name)) b->SetClickDelegate([this] { OnClickMedal(); });
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
}

void CHomeCharacterVM::Refresh() {
  const Data* data = CPlayerData::Instance()->data.get();
  // Without a record or a panel nothing is redrawn, and the home screen is not told either.
  if (!data || !m_panel) return;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    CHomeCharacterUI& slot = characters[static_cast<size_t>(i)];
    slot.MedalHave = m_panel->GetElement<TextUI>("(Text)Have" + n);
    slot.MedalRequired = m_panel->GetElement<TextUI>("(Text)Required" + n);
    // Every slot shows the same medal count and its own requirement: with 12 medals and a
    // requirement of 30, the two texts read "12" and "/30".
    if (slot.MedalHave) slot.MedalHave->SetContent(std::to_string(data->Medal));
    if (slot.MedalRequired)
      slot.MedalRequired->SetContent(
          "/" + std::to_string(Constants::CharacterMedalRequired[static_cast<size_t>(i)]));
    const bool owned =
        std::find(data->CharacterHas.begin(), data->CharacterHas.end(), i) != data->CharacterHas.end();
    // Ownership is tested before selection, so a character the player does not have is never drawn
    // as selected, even if the record's index points to it.
    if (!owned)
      slot.SetNotHave();
    else if (i == data->selectedIndexCharacter)
      slot.SetSelected();
    else
      slot.SetNotSelected();
  }
  // Reached by each refresh that has a record, so the home screen follows a new choice without a
  // call of its own in the click handler.
  if (auto* home = Screen<CHomeSceneVM>(Panel_Name::Home)) home->RefreshCharacter();
}

// A character not owned is only reported and answered with the click sound. An owned one becomes
// the selection, with its own sound, unless it is selected already; that case is silent and
// changes nothing. All three end in Refresh.
void CHomeCharacterVM::OnClickCharacter(int index) {
  Data* data = CPlayerData::Instance()->data.get();
  if (!data) return;
  const bool owned =
      std::find(data->CharacterHas.begin(), data->CharacterHas.end(), index) != data->CharacterHas.end();
  if (!owned) {
    CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_3_2_Close_Character);
    CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  } else if (index != data->selectedIndexCharacter) {
    CSoundManager::Instance()->PlaySound(Sound_Name::SE_04);
    data->selectedIndexCharacter = index;
  }
  Refresh();
}

void CHomeCharacterVM::OnClickMedal() {
  if (auto* guide = Screen<CHomeGuideVM>(Panel_Name::Home_Guide)) guide->OpenAndShowMedal();
}

void CHomeCharacterVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  // Empties the slots, so their pointers into the panel become null and a later Show on them does
  // nothing.
  characters = {};
}

}  // namespace mossgrove
