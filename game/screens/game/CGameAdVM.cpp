/*
 * Offers a reward video and sends the player on according to the answer. EnterClear or EnterLose
 * must set the mode before Open, because OnCancel and the analytics id depend on it. Watching runs
 * ViewAd, then ViewAdCompleted, which retries the battle; cancelling reopens the clear or lose
 * screen. Check keeps the view button in step with the adverts and runs from timers in
 * m_Disposable, while the subscriptions to the advert service sit in m_AdNotices.
 */
#include "game/screens/game/CGameAdVM.h"

#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "game/battle/CBattleController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CGameTexts.h"
#include "game/screens/game/CLoseVM.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAdManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {
namespace {

eng::GameObject* Child(PanelUI* panel, const char* path) {
  eng::GameObject* root = panel ? panel->ElementObj() : nullptr;
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

template <class T>
T* Screen(const char* name) {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->GetMediator<T>(name) : nullptr;
}

}  // namespace

CGameAdVM::CGameAdVM() {
  SetPanelName(Panel_Name::GameAds);
}

CGameAdVM::~CGameAdVM() {
  *m_alive = false;
  m_Disposable.Dispose();
  m_AdNotices.Dispose();
}

void CGameAdVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  auto button = [this](const char* name) { return m_panel->GetElement<ButtonUI>(name); };
  m_BtnViewAd_EN = button("(Button)ViewAds_EN");
  m_BtnViewAd_JP = button("(Button)ViewAds_JP");
  m_BtnCancel_EN = button("(Button)Cancel_EN");
  m_BtnCancel_JP = button("(Button)Cancel_JP");
  m_BtnGuide_EN = button("(Button)Guide_EN");
  m_BtnGuide_JP = button("(Button)Guide_JP");
  m_Panel_Clear = Child(m_panel.get(), "Background/Panel_Movie/Clear");
  m_Panel_Lose = Child(m_panel.get(), "Background/Panel_Movie/Lose");
  for (ButtonUI* b : {m_BtnViewAd_EN, m_BtnViewAd_JP})
    if (b) b->SetClickDelegate([this] { ViewAd(); });
  for (ButtonUI* b : {m_BtnCancel_EN, m_BtnCancel_JP})
    if (b) b->SetClickDelegate([this] { OnCancel(); });
  for (ButtonUI* b : {m_BtnGuide_EN, m_BtnGuide_JP})
    if (b) b->SetClickDelegate([this] { OnClickMedal(); });
  DefaultSwitchLanguage();
  CAdManager* ads = CAdManager::Instance();
  // Cleared first so that a second InitComponent does not leave each notice handled twice. The
  // subscriptions hold from here until DestroyAll, whether or not the offer is open.
  m_AdNotices.Clear();
  ads->OnRewardBasedVideoLoaded.Subscribe([this](eng::Unit) { CheckButtonViewAd(); }, m_AdNotices);
  ads->OnRewardBasedVideoFail.Subscribe([this](eng::Unit) { CheckButtonViewAd(); }, m_AdNotices);
}

// The guide button belongs to clear mode, and just the one in the player's language shows;
// EnterLose hides both.
void CGameAdVM::EnterClear() {
  if (m_Panel_Clear) m_Panel_Clear->SetActive(true);
  if (m_Panel_Lose) m_Panel_Lose->SetActive(false);
  m_AdType = AdType::Clear;
  const bool jp = CGameTexts::Language() == eLanguage::Japanese;
  if (m_BtnGuide_EN) m_BtnGuide_EN->SetActive(!jp);
  if (m_BtnGuide_JP) m_BtnGuide_JP->SetActive(jp);
}

void CGameAdVM::EnterLose() {
  if (m_Panel_Lose) m_Panel_Lose->SetActive(true);
  if (m_Panel_Clear) m_Panel_Clear->SetActive(false);
  m_AdType = AdType::Lose;
  if (m_BtnGuide_EN) m_BtnGuide_EN->SetActive(false);
  if (m_BtnGuide_JP) m_BtnGuide_JP->SetActive(false);
}

void CGameAdVM::Open() {
  BaseMediator::Open();
  // Greyed out from the start; the check a second later decides.
  if (ButtonUI* view = ViewButton(); view && view->Button()) view->Button()->SetInteractable(false);
  CheckButtonViewAd();
}

ButtonUI* CGameAdVM::ViewButton() const {
  return CGameTexts::Language() == eLanguage::Japanese ? m_BtnViewAd_JP : m_BtnViewAd_EN;
}

// Each call starts its own timer and cancels none, so a notice soon after Open leads to two
// checks.
void CGameAdVM::CheckButtonViewAd() {
  eng::rx::Timer(kCheckDelay).Subscribe([this](eng::Unit) { Check(); }, m_Disposable);
}

// Reads the state when the timer fires, not when the notice came. If no video is loaded, a request
// follows one second later; should that load fail, the fail notice starts another check, so the
// screen keeps asking, with at least two seconds between a failure and the next request.
void CGameAdVM::Check() {
  if (!m_BtnViewAd_EN || !m_BtnViewAd_JP) return;
  ButtonUI* view = ViewButton();
  CAdManager* ads = CAdManager::Instance();
  const bool loaded = ads->IsLoadedBasedVideo();
  if (view->Button()) view->Button()->SetInteractable(loaded);
  if (!loaded)
    eng::rx::Timer(kRequestDelay)
        .Subscribe([](eng::Unit) { CAdManager::Instance()->RequestRewardBasedVideo(); }, m_Disposable);
}

void CGameAdVM::ViewAd() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  CSoundManager::Instance()->StopAllMusic();
  // Reset for each showing, so a reward from an earlier video cannot count for this one.
  m_Rewarded = false;
  std::weak_ptr<bool> alive = m_alive;
  auto live = [alive] {
    auto a = alive.lock();
    return a && *a;
  };
  // The first callback only records the reward; the second acts on it. Both test the flag first,
  // because the service may call them after this screen is gone.
  CAdManager::Instance()->ShowRewardBasedVideo(
      [this, live] {
        if (live()) m_Rewarded = true;
      },
      [this, live] {
        // A video closed before its reward changes nothing.
        if (live() && m_Rewarded) ViewAdCompleted();
      });
}

void CGameAdVM::ViewAdCompleted() {
  // The retry and the close wait 0.1 s on a timer in m_Disposable, so a DestroyAll in between
  // cancels both.
  eng::rx::Timer(kRewardDelay)
      .Subscribe(
          [this](eng::Unit) {
            CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_02);
            if (auto* battle = CControllerContainer::Peek<CBattleController>()) battle->Retry();
            CAnalyticsManager::Instance()->Analytics(m_AdType == AdType::Clear
                                                         ? AnalyticsID::P_4_5_ViewVideo_Clear
                                                         : AnalyticsID::P_4_9_Video_GameOver);
            Close();
          },
          m_Disposable);
}

// The target screen is set to its panel before it opens, and this offer closes last. Clear mode
// enters through EnterClearStage, which may show a newly opened stage before the summary.
void CGameAdVM::OnCancel() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  if (m_AdType == AdType::Lose) {
    if (auto* lose = Screen<CLoseVM>(Panel_Name::GameLose)) {
      lose->EnterGameOver();
      lose->Open();
    }
  } else if (auto* clear = Screen<CClearVM>(Panel_Name::GameClear)) {
    clear->EnterClearStage();
    clear->Open();
  }
  Close();
}

void CGameAdVM::OnClickMedal() {
  // The guide's medal page comes with the guide screen; until then the guide simply opens.
  if (auto* guide = Screen<BaseMediator>(Panel_Name::Home_Guide)) guide->Open();
}

void CGameAdVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  m_AdNotices.Clear();
  m_BtnViewAd_EN = m_BtnViewAd_JP = m_BtnCancel_EN = m_BtnCancel_JP = m_BtnGuide_EN = m_BtnGuide_JP = nullptr;
  m_Panel_Clear = m_Panel_Lose = nullptr;
}

}  // namespace mossgrove
