/*
 * Fills and runs the in-game menu: sound switch, course results, pages of found routes, and the
 * ways out to the guide or the home scene. InitComponent binds the elements, records which course
 * is being played, hands the picture slots to m_PatternManager and then calls RefreshData, which
 * may be called again later to show new results. Page state lives in m_PageIndex and m_PageCount;
 * the move methods change the index, pass it to the pattern manager and let RefreshButton redraw
 * the arrows and label. Home sets m_IsClose, which blocks the other exits from then on.
 */
#include "game/screens/game/CGameSettingVM.h"

#include <algorithm>
#include <string>

#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CResultFlow.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {
namespace {

// Null is accepted here and in SetText, so RefreshData can run with elements missing from the
// panel or already dropped by DestroyAll.
void Show(ElementBaseUI* e, bool b) {
  if (e) e->SetActive(b);
}

void SetText(TextUI* t, const std::string& s) {
  if (t) t->SetContent(s);
}

// Borrowed and possibly null; each caller has a fallback, such as showing 0 or leaving the setting
// unchanged.
Data* Player() {
  return CPlayerData::Instance()->data.get();
}

bool TutorialCourse() {
  return CStageCourseModel::IsTutorialCourse();
}

void Sound(const char* id) {
  CSoundManager::Instance()->PlaySound(id);
}

}  // namespace

CGameSettingVM::CGameSettingVM() {
  // The HUD's Setting button finds the menu by this name.
  SetPanelName(Panel_Name::Panel_Game_Settings);
}

CGameSettingVM::~CGameSettingVM() {
  // The pattern manager is also disposed in InitComponent and DestroyAll, so its Dispose has to
  // tolerate repeated calls.
  m_PatternManager.Dispose();
}

void CGameSettingVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  // 1.
  auto button = [this](const char* name) { return m_panel->GetElement<ButtonUI>(name); };
  auto text = [this](const char* name) { return m_panel->GetElement<TextUI>(name); };
  auto image = [this](const char* name) { return m_panel->GetElement<ImageUI>(name); };
  btnExit = button("(Button)Exit");
  btnSound_On = button("(Button)Sound_On");
  btnSound_Off = button("(Button)Sound_Off");
  btnGuide = button("(Button)Guide");
  btnHome = button("(Button)Home");
  btnLeft = button("(Button)MoveLeft");
  btnRight = button("(Button)MoveRight");
  txtAppleAmount = text("(Text)AppleAmount");
  txtMedal = text("(Text)Medal");
  txtAppleCollect = text("(Text)AppleCollect");
  imgMedal1 = image("(Image)Medal1");
  imgMedal2 = image("(Image)Medal2");
  imgMedal3 = image("(Image)Medal3");
  txtPage = text("(Text)Page");
  DefaultSwitchLanguage();
  // Needs the two sound buttons bound above; before that it would have nothing to show or hide.
  RefreshButtonSound();
  // 2.
  if (btnSound_On) btnSound_On->SetClickDelegate([this] { OnClickSoundOn(); });
  if (btnSound_Off) btnSound_Off->SetClickDelegate([this] { OnClickSoundOff(); });
  if (btnExit) btnExit->SetClickDelegate([this] { OnClickExit(); });
  if (btnGuide) btnGuide->SetClickDelegate([this] { OnClickGuide(); });
  if (btnHome) btnHome->SetClickDelegate([this] { OnClickHome(); });
  if (btnLeft)
    btnLeft->SetClickDelegate([this] {
      // The sound is played here and not in MoveLeft, so turning the page from code is silent. The
      // right arrow does the same.
      Sound(Sound_Name::SE_17);
      MoveLeft();
    });
  if (btnRight)
    btnRight->SetClickDelegate([this] {
      Sound(Sound_Name::SE_17);
      MoveRight();
    });
  // 3.
  m_CourseID = CStageCourseModel::CourseID;
  const auto& stage = CStageCourseModel::stageData;
  const auto& course = CStageCourseModel::courseData;
  // Falls back from the stage row to the course row's StageID, then to 0. Both ids must be set
  // before RefreshData, which uses them to look up the record.
  m_StageID = stage ? stage->id : (course ? course->StageID : 0);
  // 4.
  m_PatternManager.Dispose();
  // A tutorial course has no route pictures, so the manager stays disposed and RefreshData does
  // not give it any routes.
  if (!TutorialCourse()) {
    m_PatternManager.InitStage(m_StageID);
    for (int i = 1; i <= kSlots; ++i) {
      // Slots are named from 1 to 9 and registered in that order. A slot missing from the panel is
      // skipped and the rest are still registered.
      ImageUI* slot = image(("(Image)Slot" + std::to_string(i)).c_str());
      if (!slot || !slot->ElementObj()) continue;
      m_PatternManager.Create(slot->ElementObj());
    }
  }
  // 5.
  RefreshData();
}

// Shows two kinds of figures: AppleCollect and the three medal images come from this course's
// record, while AppleAmount and Medal are the player's totals. A course without a record shows 0
// apples, no medals and an empty route list.
void CGameSettingVM::RefreshData() {
  if (TutorialCourse()) {
    Show(imgMedal1, false);
    Show(imgMedal2, false);
    Show(imgMedal3, false);
    SetText(txtAppleCollect, "0");
    SetText(txtAppleAmount, "0");
    SetText(txtMedal, "0");
    // With the index still at its initial 1, a single page hides both arrows and gives the label
    // "1/1".
    m_PageCount = 1;
  } else {
    const Data* data = Player();
    const CourseData* record = nullptr;
    if (data)
      if (const StageData* s = data->Stages.GetStage(m_StageID)) record = s->GetCourse(m_CourseID);
    // Without a record the test stops at the null check, so no medal counts as won.
    auto won = [record](eMedal m) {
      return record && std::find(record->MedalCollected.begin(), record->MedalCollected.end(), m) !=
                           record->MedalCollected.end();
    };
    Show(imgMedal1, won(eMedal::Blue));
    Show(imgMedal2, won(eMedal::Purple));
    Show(imgMedal3, won(eMedal::Red));
    SetText(txtAppleCollect, std::to_string(record ? record->AppleCollected : 0));
    SetText(txtAppleAmount, std::to_string(data ? data->Apple : 0));
    SetText(txtMedal, std::to_string(data ? data->Medal : 0));
    // A copy, because the list is moved into the pattern manager below and the player's record
    // must keep its own.
    std::vector<Pattern> routes = record ? record->Pattern : std::vector<Pattern>{};
    // Read before the move, since the size of a moved-from vector cannot be relied on.
    const size_t count = routes.size();
    m_PatternManager.SetPatterns(std::move(routes));
    // The number of pages may have changed, so the index returns to 1, keeping it in the range
    // that the arrows and the move methods expect.
    m_PageIndex = 1;
    m_PageCount = CPatternManager::PageCount(count);
  }
  RefreshButton();
}

// Each button is named for what it does, not for the current state: Sound_On is offered while
// sound is off. Without player data, sound counts as off.
void CGameSettingVM::RefreshButtonSound() {
  const Data* data = Player();
  const bool on = data && data->Sound;
  Show(btnSound_On, !on);
  Show(btnSound_Off, on);
}

// Must follow any change of index or count. On page 1 of 3 only the right arrow shows, on page 2
// both, on page 3 only the left.
void CGameSettingVM::RefreshButton() {
  Show(btnLeft, m_PageIndex != 1);
  Show(btnRight, m_PageIndex != m_PageCount);
  SetText(txtPage, std::to_string(m_PageIndex) + "/" + std::to_string(m_PageCount));
}

// Stops at the last page, so the index cannot pass m_PageCount even when called without the
// button. The index changes first because SetPage and RefreshButton both use the new value.
void CGameSettingVM::MoveRight() {
  if (m_PageIndex >= m_PageCount) return;
  ++m_PageIndex;
  m_PatternManager.SetPage(m_PageIndex);
  RefreshButton();
}

void CGameSettingVM::MoveLeft() {
  // Pages count from 1, so the first page is the lower limit.
  if (m_PageIndex <= 1) return;
  --m_PageIndex;
  m_PatternManager.SetPage(m_PageIndex);
  RefreshButton();
}

void CGameSettingVM::OnClickSoundOn() {
  // Set before the music and the click sound are requested, so that both are asked for with sound
  // already on.
  if (Data* data = Player()) data->Sound = true;
  RefreshButtonSound();
  CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_02);
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_3_1_Game_Sound);
  Sound(Sound_Name::SE_01);
}

void CGameSettingVM::OnClickSoundOff() {
  if (Data* data = Player()) data->Sound = false;
  // The flag governs later sounds; music that is already playing has to be stopped separately.
  CSoundManager::Instance()->StopAllMusic();
  RefreshButtonSound();
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_3_1_Game_Sound);
  // Sound is off now, so the click is silent, as every sound after the switch.
  Sound(Sound_Name::SE_01);
}

void CGameSettingVM::OnClickExit() {
  // Only Home sets this flag, so an ordinary exit leaves the menu usable the next time it is
  // opened.
  if (m_IsClose) return;
  Sound(Sound_Name::SE_01);
  Close();
}

void CGameSettingVM::OnClickGuide() {
  if (m_IsClose) return;
  Sound(Sound_Name::SE_01);
  // The menu is closed before the guide is opened, so the two are not left open together.
  ForceClose();
  // The guide is found by its name; closing it in the game scene leaves the HUD.
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* guide = ui->GetMediator<BaseMediator>(Panel_Name::Home_Guide)) guide->Open();
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_3_3_Guide);
}

void CGameSettingVM::OnClickHome() {
  if (m_IsClose) return;
  Sound(Sound_Name::SE_01);
  // Set before the scene change is scheduled, so no further press gets past the checks in the
  // three exit handlers.
  m_IsClose = true;
  CResultFlow::HideBoard();
  // The scene switch releases what nothing uses any more; the home scene follows 0.5 s later.
  CResultFlow::HomeLater();
  // The scene change is already under way by now; closing the menu and then the HUD clears the
  // screen during the wait.
  Close();
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* hud = ui->GetMediator<BaseMediator>(Panel_Name::Game)) hud->Close();
}

// The pattern manager lets go of its slot pictures here, and the element pointers are cleared
// because they belong to the panel, not to the menu.
void CGameSettingVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_PatternManager.Dispose();
  btnExit = btnSound_On = btnSound_Off = btnGuide = btnHome = btnLeft = btnRight = nullptr;
  txtAppleAmount = txtMedal = txtAppleCollect = txtPage = nullptr;
  imgMedal1 = imgMedal2 = imgMedal3 = nullptr;
}

}  // namespace mossgrove
