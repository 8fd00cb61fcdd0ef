/*
 * Drives the guide panel by switching between its topic list and a detail view of sliding pages.
 * InitComponent finds the two views, sets up the slide actor and binds the buttons; a topic button
 * calls OpenGuideIndex, which swaps the views and moves the actor to a page. The flag
 * m_IsShowMedal records that another screen opened the guide directly on a page, and
 * OnExitGuideDetail reads it to choose between returning to the list and closing the guide.
 */
#include "game/screens/home/CHomeGuideVM.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/data/CPlayerData.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CSlideActor.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {

namespace {

// A missing path is logged and gives null, which Show and InitComponent accept.
eng::GameObject* Child(PanelUI* panel, const char* path) {
  eng::GameObject* root = panel ? panel->ElementObj() : nullptr;
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  if (!t) eng::LogWarning(eng::Str("Panel_Guide: no object \"", path, "\""));
  return t ? t->gameObject() : nullptr;
}

void Show(eng::GameObject* go, bool on) {
  // Skips objects already in the wanted state, so they get no redundant activation call.
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// The topic buttons and the page each opens.
constexpr std::pair<const char*, int> kTopics[] = {{"Operation", 0},
                                                   {"Medal", CHomeGuideVM::kPageMedal},
                                                   {"Character", 3},
                                                   {"Collection", 4},
                                                   {"Apple", CHomeGuideVM::kPageApple}};

}  // namespace

CHomeGuideVM::CHomeGuideVM() {
  SetPanelName(Panel_Name::Home_Guide);
  // Over the screen that opened it (the settings close; the character and offers screens stay beneath).
  m_eMediatorLayer = eMediatorLayer::Layer1;
}

CHomeGuideVM::~CHomeGuideVM() {
  m_Disposable.Dispose();
}

void CHomeGuideVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_btnExitGuide = m_panel->GetElement<ButtonUI>("(Button)ExitGuide");
  m_btnExitGuideDetail = m_panel->GetElement<ButtonUI>("(Button)ExitGuideDetail");
  Panel_Guide_Root = Child(m_panel.get(), "Background/Panel_Guide_Root");
  Panel_Guide_Detail = Child(m_panel.get(), "Background/Panel_Guide_Detail");
  if (eng::GameObject* scroll = Child(m_panel.get(), "Background/Panel_Guide_Detail/ScrollRect")) {
    m_slideActor = scroll->AddComponent<CSlideActor>();
    eng::Transform* grid = scroll->transform()->Find("Grid");
    auto* strip = grid ? dynamic_cast<eng::ui::RectTransform*>(grid) : nullptr;
    // The page count comes from the grid's children, not from kPages; without a grid the actor is
    // set up with none.
    m_slideActor->Setup(strip, grid ? grid->childCount() : 0);
    m_slideActor->SetButtons(m_panel->GetElement<ButtonUI>("(Button)MoveLeft"),
                             m_panel->GetElement<ButtonUI>("(Button)MoveRight"));
  }
  DefaultSwitchLanguage();
  Show(Panel_Guide_Root, true);
  Show(Panel_Guide_Detail, false);
  if (m_btnExitGuide) m_btnExitGuide->SetClickDelegate([this] { OnExitGuide(); });
  if (m_btnExitGuideDetail) m_btnExitGuideDetail->SetClickDelegate([this] { OnExitGuideDetail(); });
  // Binds both language variants, such as "(Button)Medal_JP" and "(Button)Medal_EN", so a language
  // switch needs no rebinding. Page 1 has no topic button.
  for (const auto& [topic, page] : kTopics)
    for (const char* lang : {"_JP", "_EN"})
      if (ButtonUI* b = m_panel->GetElement<ButtonUI>(std::string("(Button)") + topic + lang))
        b->SetClickDelegate([this, page = page] { OpenGuideIndex(page); });
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
}

void CHomeGuideVM::OnExitGuide() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  Close();
  // The settings screen may not exist in the current scene, in which case the guide just closes.
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* settings = ui->GetMediator<BaseMediator>(Panel_Name::HomeSetting))
      settings->ForceOpen();
  m_IsShowMedal = false;
}

void CHomeGuideVM::OnExitGuideDetail() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  // The list is restored even when the guide is about to close, so a later plain Open starts on
  // the topics.
  Show(Panel_Guide_Root, true);
  Show(Panel_Guide_Detail, false);
  // Tested before it is cleared: true closes the whole guide, false leaves the player on the list.
  // Clearing it keeps a direct opening from affecting the next visit.
  if (m_IsShowMedal) Close();
  m_IsShowMedal = false;
}

// Leaves m_IsShowMedal alone, so pages reached from a topic button lead back to the list.
void CHomeGuideVM::OpenGuideIndex(int index) {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  Show(Panel_Guide_Root, false);
  Show(Panel_Guide_Detail, true);
  if (m_slideActor) m_slideActor->SetIndex(index);
}

void CHomeGuideVM::OpenAndShowMedal() {
  m_IsShowMedal = true;
  Open();
  OpenGuideIndex(kPageMedal);
}

void CHomeGuideVM::OpenAndShowApple() {
  // Shares the medal flag despite its name; what matters is that the guide was opened directly on
  // a page.
  m_IsShowMedal = true;
  Open();
  OpenGuideIndex(kPageApple);
}

void CHomeGuideVM::DestroyAll() {
  BaseMediator::DestroyAll();
  // Ends the language subscription, whose handler captures this. The raw pointers below are
  // cleared too, so none outlives the panel's objects.
  m_Disposable.Clear();
  m_btnExitGuide = m_btnExitGuideDetail = nullptr;
  Panel_Guide_Root = Panel_Guide_Detail = nullptr;
  m_slideActor = nullptr;
}

}  // namespace mossgrove
