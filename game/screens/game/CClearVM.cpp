/*
 * Takes a cleared course from its rating to the summary by switching sub-panels. EnterClearCouse
 * or EnterClearGetMedal stores the statuses and shows the first panel; the OK buttons then lead
 * through further medals, a new character or a new stage to OpenAdClear, and declining that offer
 * calls EnterClearStage. Both status pointers share one list, so the medal panels shrink what
 * EnterClearStage later reads. Element pointers are bound in InitComponent and nulled in
 * DestroyAll, and they are checked before use because an element may be missing.
 */
#include "game/screens/game/CClearVM.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/LoadHelper.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVStage.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CGameAdVM.h"
#include "game/screens/game/CGameTexts.h"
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

// Indexed by eSubPanel: ClearCourse is 1 and ClearStage is 5, so the order here must follow the
// enum. Entry 0 stands for None and is never looked up, since the loops start at 1.
constexpr const char* kPanelPaths[] = {"",
                                       "Background/Panel_ClearCourse",
                                       "Background/Panel_GetMedal",
                                       "Background/Panel_OpenCharacter",
                                       "Background/Panel_OpenNextStage",
                                       "Background/Panel_ClearStage"};

bool Has(const std::vector<eClearStatus>& list, eClearStatus s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

bool IsJapanese() {
  return CGameTexts::Language() == eLanguage::Japanese;
}

void Show(ElementBaseUI* e, bool b) {
  if (e) e->SetActive(b);
}

void Log(const char* id) {
  CAnalyticsManager::Instance()->Analytics(id);
}

bool TutorialCourse() {
  return CStageCourseModel::IsTutorialCourse();
}

}  // namespace

CClearVM::CClearVM() {
  SetPanelName(Panel_Name::GameClear);
}

// The flag is lowered before anything is torn down, so an icon load that finishes later does not
// touch this object.
CClearVM::~CClearVM() {
  *m_alive = false;
  m_Disposable.Dispose();
}

void CClearVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  eng::GameObject* root = m_panel->ElementObj();
  for (int i = 1; i <= 5; ++i) {
    eng::Transform* t = root ? root->transform()->Find(kPanelPaths[i]) : nullptr;
    m_Panels[i] = t ? t->gameObject() : nullptr;
  }
  auto button = [this](const char* name) { return m_panel->GetElement<ButtonUI>(name); };
  auto text = [this](const char* name) { return m_panel->GetElement<TextUI>(name); };
  auto image = [this](const char* name) { return m_panel->GetElement<ImageUI>(name); };
  m_BtnClearCourseOK = button("(Button)ClearCourseOK");
  m_GetMedalOK = button("(Button)GetMedalOK");
  m_OpenCharacterOK = button("(Button)CharacterOK");
  m_OpenStageOK = button("(Button)NextStageOK");
  m_BtnHome = button("(Button)Home");
  m_BtnNext = button("(Button)Next");
  m_BtnReplay = button("(Button)Replay");
  m_ClearCourse_Content = text("(Text)ClearCourse_Content");
  m_ClearStage_Content = text("(Text)ClearStage_Content");
  const char* en[] = {"(Image)Medal1_EN", "(Image)Medal2_EN", "(Image)Medal3_EN"};
  const char* jp[] = {"(Image)Medal1_JP", "(Image)Medal2_JP", "(Image)Medal3_JP"};
  for (int i = 0; i < 3; ++i) {
    m_Medal_EN[i] = image(en[i]);
    m_Medal_JP[i] = image(jp[i]);
  }
  m_Img_Char2_EN = image("(Image)Char2_EN");
  m_Img_Char2_JP = image("(Image)Char2_JP");
  m_Img_Char3_EN = image("(Image)Char3_EN");
  m_Img_Char3_JP = image("(Image)Char3_JP");
  m_OpenStageBackground = image("(Image)OpenStageBackground");
  m_StageIcon = image("(Image)StageIcon");
  m_Stage_EN = text("(Text)Stage_EN");
  m_Stage_JP = text("(Text)Stage_JP");
  m_StageInfo_EN = text("(Text)StageInfo_EN");
  m_StageInfo_JP = text("(Text)StageInfo_JP");

  if (m_BtnClearCourseOK) m_BtnClearCourseOK->SetClickDelegate([this] { OnClickClearCourseOK(); });
  if (m_GetMedalOK) m_GetMedalOK->SetClickDelegate([this] { OnClickGetMedalOK(); });
  if (m_OpenCharacterOK) m_OpenCharacterOK->SetClickDelegate([this] { OpenAdClear(); });
  if (m_OpenStageOK) m_OpenStageOK->SetClickDelegate([this] { OpenAdClear(); });
  if (m_BtnHome) m_BtnHome->SetClickDelegate([this] { OnClickHome(); });
  if (m_BtnNext) m_BtnNext->SetClickDelegate([this] { OnClickNext(); });
  if (m_BtnReplay) m_BtnReplay->SetClickDelegate([this] { OnClickReplay(); });
  DefaultSwitchLanguage();
  // Until a clear chooses one, no sub-panel shows.
  ShowOnly(m_Shown);
}

void CClearVM::Open() {
  BaseMediator::Open();
  const auto& course = CStageCourseModel::courseData;
  const bool next = course && CResultFlow::NextOffered(course->id, course->NextCourse);
  if (m_BtnNext && m_BtnNext->Button()) m_BtnNext->Button()->SetInteractable(next);
}

bool CClearVM::IsNextInteractable() const {
  return m_BtnNext && m_BtnNext->Button() && m_BtnNext->Button()->interactable();
}

// Compares each index with the enum value: GetMedal is 2, so m_Panels[2] goes on and the other
// four off. None is 0 and matches no index, which hides all five. The choice is recorded even
// while no panel is bound, and InitComponent applies it later.
void CClearVM::ShowOnly(eSubPanel panel) {
  m_Shown = panel;
  for (int i = 1; i <= 5; ++i)
    if (m_Panels[i]) m_Panels[i]->SetActive(static_cast<int>(panel) == i);
}

// Everything is stopped before SE_16 starts, as stopping afterwards would cut the jingle too. The
// music returns by a timer held in m_Disposable, so DestroyAll cancels a restart still pending.
void CClearVM::PlaySound16() {
  CSoundManager* sound = CSoundManager::Instance();
  sound->StopAllMusic();
  sound->StopAllSound();
  sound->PlaySound(Sound_Name::SE_16);
  eng::rx::Timer(kMusicDelay)
      .Subscribe([](eng::Unit) { CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_02); }, m_Disposable);
}

void CClearVM::EnterClearCouse(std::vector<eClearStatus> clearStatus) {
  PlaySound16();
  m_ClearStatus = std::make_shared<std::vector<eClearStatus>>(std::move(clearStatus));
  m_QueueClearMedal = m_ClearStatus;
  const eLanguage lang = CGameTexts::Language();
  // The first match wins, whatever the list order: with OverApple and Exists both present the text
  // is RouteExists. GetApple is the fallback, also for an empty list.
  const CTextPair& message = Has(*m_ClearStatus, eClearStatus::Exists)      ? CGameTexts::RouteExists
                             : Has(*m_ClearStatus, eClearStatus::OverApple) ? CGameTexts::OverApple
                                                                            : CGameTexts::GetApple;
  if (m_ClearCourse_Content) m_ClearCourse_Content->SetContent(message.For(lang));
  ShowOnly(eSubPanel::ClearCourse);
  Log(AnalyticsID::P_4_1_ClearCourse);
  Log(AnalyticsID::P_4_3_WinApple);
}

void CClearVM::EnterClearGetMedal(std::vector<eClearStatus> queueStatus) {
  ShowMedalFrom(std::make_shared<std::vector<eClearStatus>>(std::move(queueStatus)));
}

// Shows one medal and takes it off the queue, so each OK press comes back here with a shorter
// list. With GetMedal1 and GetMedal3 queued, the first call shows medal index 0 and leaves
// GetMedal3; the second shows index 2 and leaves nothing, and the next OK moves on. A status that
// is no medal is still taken off, but shows no image.
void CClearVM::ShowMedalFrom(std::shared_ptr<std::vector<eClearStatus>> queue) {
  m_QueueClearMedal = queue;
  m_ClearStatus = queue;
  Log(AnalyticsID::P_4_2_WinMedal);
  ShowOnly(eSubPanel::GetMedal);
  for (int i = 0; i < 3; ++i) {
    Show(m_Medal_EN[i], false);
    Show(m_Medal_JP[i], false);
  }
  // front() on an empty vector is undefined, so an empty list stops here with the panel up and no
  // medal on it.
  if (queue->empty()) return;
  const eClearStatus first = queue->front();
  queue->erase(queue->begin());
  int medal = first == eClearStatus::GetMedal1   ? 0
              : first == eClearStatus::GetMedal2 ? 1
              : first == eClearStatus::GetMedal3 ? 2
                                                 : -1;
  if (medal >= 0) Show(IsJapanese() ? m_Medal_JP[medal] : m_Medal_EN[medal], true);
}

// The image numbers run one ahead of the id: charID 1 shows a Char2 image and charID 2 a Char3
// image. Any other id leaves all four hidden.
void CClearVM::EnterOpenCharacter(int charID) {
  PlaySound16();
  ShowOnly(eSubPanel::OpenCharacter);
  for (ImageUI* img : {m_Img_Char2_EN, m_Img_Char2_JP, m_Img_Char3_EN, m_Img_Char3_JP}) Show(img, false);
  const bool jp = IsJapanese();
  if (charID == 2) Show(jp ? m_Img_Char3_JP : m_Img_Char3_EN, true);
  if (charID == 1) Show(jp ? m_Img_Char2_JP : m_Img_Char2_EN, true);
}

void CClearVM::EnterOpenNextStage() {
  Log(AnalyticsID::P_4_4_NextStageOpen);
  ShowOnly(eSubPanel::OpenNextStage);
  const Data* data = CPlayerData::Instance()->data.get();
  auto stage = data ? CSV::CSVStage::Get(data->StageClearID) : nullptr;
  if (!stage) return;
  if (m_OpenStageBackground && m_OpenStageBackground->image())
    m_OpenStageBackground->image()->SetColor(stage->StageColor);
  if (!stage->StageIcon.empty()) {
    const std::string path = "resources/textures/" + stage->StageIcon + ".tex";
    // The load may finish after the screen was destroyed or rebuilt. DestroyAll lowers the old
    // flag and makes a new one, and this weak copy still refers to the old one, so a late result
    // is dropped.
    std::weak_ptr<bool> alive = m_alive;
    LoadHelper::LoadObject(
        stage->StageIcon, path, eLoadPriority::Normal, [this, alive](const std::string&, AssetPtr a) {
          auto live = alive.lock();
          if (!live || !*live || !a || !a->texture || !m_StageIcon || !m_StageIcon->image()) return;
          m_StageIcon->image()->SetSprite(std::make_shared<eng::Sprite>(a->texture));
        });
  }
  const std::string id = std::to_string(stage->id);
  if (m_Stage_EN) m_Stage_EN->SetContent(CGameTexts::Format(CGameTexts::StageTitle.English, id));
  if (m_Stage_JP) m_Stage_JP->SetContent(CGameTexts::Format(CGameTexts::StageTitle.Japanese, id));
}

// Runs when the reward offer is declined. A newly opened stage takes precedence, and its OK goes
// to the offer again, so the summary appears only on a call in which CheckOpenNextStage returns
// false.
void CClearVM::EnterClearStage() {
  Data* data = CPlayerData::Instance()->data.get();
  if (data && data->CheckOpenNextStage()) {
    EnterOpenNextStage();
    return;
  }
  // After the medal panels the shared list is empty, so neither status is found and the apple
  // message shows.
  const bool noApple =
      Has(*m_ClearStatus, eClearStatus::Exists) || Has(*m_ClearStatus, eClearStatus::OverApple);
  if (m_ClearStage_Content) {
    m_ClearStage_Content->SetActive(!noApple);
    if (!noApple) m_ClearStage_Content->SetContent(CGameTexts::GetApple.For(CGameTexts::Language()));
  }
  Log(AnalyticsID::P_4_6_ClearStage);
  ShowOnly(eSubPanel::ClearStage);
}

// EnterClear comes before Open because the offer's mode decides which screen its Cancel returns
// to.
void CClearVM::OpenAdClear() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* ad = ui->GetMediator<CGameAdVM>(Panel_Name::GameAds)) {
      ad->EnterClear();
      ad->Open();
    }
  }
  Close();
}

// A tutorial course goes straight home, with no offer or summary. Otherwise a newly opened stage
// is shown before the offer. The click sound is played per branch, since OpenAdClear plays its
// own.
void CClearVM::OnClickClearCourseOK() {
  if (TutorialCourse()) {
    CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
    CResultFlow::HomeNow();
    return;
  }
  Data* data = CPlayerData::Instance()->data.get();
  if (data && data->CheckOpenNextStage()) {
    CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
    EnterOpenNextStage();
    return;
  }
  OpenAdClear();
}

// The queue pointer is never null: it starts with an empty list and is only replaced by another
// list. A new character is looked for once the queue is empty; without player data the value is
// -1, which like 0 leads to the offer.
void CClearVM::OnClickGetMedalOK() {
  if (!m_QueueClearMedal->empty()) {
    ShowMedalFrom(m_QueueClearMedal);
    return;
  }
  Data* data = CPlayerData::Instance()->data.get();
  const int character = data ? data->CheckOpenNewCharacter() : -1;
  if (character > 0)
    EnterOpenCharacter(character);
  else
    OpenAdClear();
}

void CClearVM::OnClickReplay() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  CResultFlow::HideBoard();
  CResultFlow::ReplayLater();
  Close();
}

void CClearVM::OnClickNext() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  CResultFlow::HideBoard();
  CResultFlow::NextLater();
  Close();
}

void CClearVM::OnClickHome() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  CResultFlow::HomeNow();
}

void CClearVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  *m_alive = false;
  // A fresh flag lets the screen be built again, while loads started earlier still refer to the
  // lowered one. m_Shown is not reset, so a later InitComponent brings back the last sub-panel.
  m_alive = std::make_shared<bool>(true);
  for (auto*& p : m_Panels) p = nullptr;
  m_BtnClearCourseOK = m_GetMedalOK = m_OpenCharacterOK = m_OpenStageOK = m_BtnHome = m_BtnNext =
      m_BtnReplay = nullptr;
  m_ClearCourse_Content = m_ClearStage_Content = m_Stage_EN = m_Stage_JP = m_StageInfo_EN = m_StageInfo_JP =
      nullptr;
  for (int i = 0; i < 3; ++i) m_Medal_EN[i] = m_Medal_JP[i] = nullptr;
  m_Img_Char2_EN = m_Img_Char2_JP = m_Img_Char3_EN = m_Img_Char3_JP = m_OpenStageBackground = m_StageIcon =
      nullptr;
}

}  // namespace mossgrove
