/*
 * Binds the lose screen's panels and buttons and routes each click onward. EnterLose and
 * EnterGameOver swap the two panels and report to analytics, the first also resetting sound and
 * music; neither opens the screen, which is left to the caller. LoseOK passes to the reward offer,
 * the other three buttons to CResultFlow, which loads the scene. The pending music timer lives in
 * m_Disposable, so DestroyAll and the destructor end it.
 */
#include "game/screens/game/CLoseVM.h"

#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CGameAdVM.h"
#include "game/screens/game/CResultFlow.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {
namespace {

// Gives null when the panel, its root object or the path is not there; the panel switches test for
// that before use.
eng::GameObject* Child(PanelUI* panel, const char* path) {
  eng::GameObject* root = panel ? panel->ElementObj() : nullptr;
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void Sound(const char* id) {
  CSoundManager::Instance()->PlaySound(id);
}

}  // namespace

CLoseVM::CLoseVM() {
  SetPanelName(Panel_Name::GameLose);
}

CLoseVM::~CLoseVM() {
  m_Disposable.Dispose();
}

void CLoseVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_Panel_Lose = Child(m_panel.get(), "Background/Panel_Lose");
  m_Panel_GameOver = Child(m_panel.get(), "Background/Panel_GameOver");
  m_BtnLoseOK = m_panel->GetElement<ButtonUI>("(Button)LoseOK");
  m_BtnHome = m_panel->GetElement<ButtonUI>("(Button)Home");
  m_BtnNext = m_panel->GetElement<ButtonUI>("(Button)Next");
  m_BtnReplay = m_panel->GetElement<ButtonUI>("(Button)Replay");
  // Without a current course the next course is 0 and Next stays unpressable; the test of course
  // below also keeps its id from being read through null.
  const auto& course = CStageCourseModel::courseData;
  m_NextCourse = course ? course->NextCourse : 0;
  if (m_BtnLoseOK) m_BtnLoseOK->SetClickDelegate([this] { OnClickLoseOK(); });
  if (m_BtnHome) m_BtnHome->SetClickDelegate([this] { OnClickHome(); });
  if (m_BtnNext) m_BtnNext->SetClickDelegate([this] { OnClickNext(); });
  if (m_BtnReplay) m_BtnReplay->SetClickDelegate([this] { OnClickReplay(); });
  if (m_BtnNext && m_BtnNext->Button())
    m_BtnNext->Button()->SetInteractable(course && CResultFlow::NextOffered(course->id, m_NextCourse));
  DefaultSwitchLanguage();
}

void CLoseVM::EnterLose() {
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_4_8_GameOver1);
  CSoundManager* sound = CSoundManager::Instance();
  sound->StopAllMusic();
  sound->StopAllSound();
  sound->PlaySound(Sound_Name::SE_15);
  // Drops a music restart still pending from an earlier EnterLose, so two timers cannot both start
  // the music.
  m_Disposable.Clear();
  eng::rx::Timer(kMusicDelay)
      .Subscribe([](eng::Unit) { CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_02); }, m_Disposable);
  if (m_Panel_Lose) m_Panel_Lose->SetActive(true);
  if (m_Panel_GameOver) m_Panel_GameOver->SetActive(false);
}

void CLoseVM::EnterGameOver() {
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_4_10_GameOver2);
  if (m_Panel_Lose) m_Panel_Lose->SetActive(false);
  if (m_Panel_GameOver) m_Panel_GameOver->SetActive(true);
}

bool CLoseVM::IsNextInteractable() const {
  return m_BtnNext && m_BtnNext->Button() && m_BtnNext->Button()->interactable();
}

void CLoseVM::OnClickLoseOK() {
  Sound(Sound_Name::SE_01);
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* ad = ui->GetMediator<CGameAdVM>(Panel_Name::GameAds)) {
      ad->EnterLose();
      ad->Open();
    }
  }
  // Outside the lookup above, so the screen closes even when no offer could be opened.
  Close();
  CSoundManager::Instance()->StopAllSound();
}

void CLoseVM::OnClickReplay() {
  Sound(Sound_Name::SE_01);
  CResultFlow::HideBoard();
  CResultFlow::ReplayLater();
}

void CLoseVM::OnClickHome() {
  Sound(Sound_Name::SE_01);
  CResultFlow::HideBoard();
  CResultFlow::HomeLater();
}

void CLoseVM::OnClickNext() {
  Sound(Sound_Name::SE_01);
  // Uses the number taken in InitComponent, the same one the button's pressable state was decided
  // on.
  CResultFlow::PlayCourseNow(m_NextCourse);
}

void CLoseVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  // The panel owns these objects and this class only borrows them; with the pointers null,
  // IsNextInteractable answers false.
  m_Panel_Lose = m_Panel_GameOver = nullptr;
  m_BtnLoseOK = m_BtnHome = m_BtnNext = m_BtnReplay = nullptr;
}

}  // namespace mossgrove
