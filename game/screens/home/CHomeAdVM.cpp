/*
 * Offers an apple for a watched video, moving through three views of one panel: the movie, the
 * apple gained and the opened stage. InitComponent starts a delayed per-frame watch that opens the
 * screen, and listens to the advert service, whose notices lead back through CheckButtonViewAd to
 * Check. The view button runs BeginViewAds, which leads to OnViewAdSuccess after a reward; the OK
 * that follows decides in OnButtonGetOK_Click whether a stage page comes next. Timers and
 * subscriptions sit in two groups that DestroyAll clears, while m_alive guards the callbacks
 * handed to the advert service and the texture cache.
 */
#include "game/screens/home/CHomeAdVM.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/CTextureDynamic.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVStage.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CHomeGuideVM.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAdManager.h"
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

// An object that is not found is logged and given as null, and the screen carries on without that
// view.
eng::GameObject* Child(PanelUI* panel, const char* path) {
  eng::GameObject* root = panel ? panel->ElementObj() : nullptr;
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  if (!t) eng::LogWarning(eng::Str("Panel_Home_Ads: no object \"", path, "\""));
  return t ? t->gameObject() : nullptr;
}

void Click() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
}

// Without a player record the answer is false, so ViewButton falls back to the English button.
bool Japanese() {
  const Data* data = CPlayerData::Instance()->data.get();
  return data && data->Language == eLanguage::Japanese;
}

}  // namespace

CHomeAdVM::CHomeAdVM() {
  SetPanelName(Panel_Name::HomeAds);
  SetStyle(std::make_unique<CMediatorMovementStyle>(this, eng::Vec3(0.0f), eng::Vec3(0.0f, -1920.0f, 0.0f),
                                                    0.2f, 0.2f));
  m_eMediatorLayer = eMediatorLayer::Layer1;
}

// The flag turns false before anything else goes, so a callback that still holds a weak reference
// to it stops before touching the screen.
CHomeAdVM::~CHomeAdVM() {
  *m_alive = false;
  m_Disposable.Dispose();
  m_AdNotices.Dispose();
}

void CHomeAdVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  auto button = [this](const char* name) { return m_panel->GetElement<ButtonUI>(name); };
  Exit = button("(Button)Exit");
  ViewAdsJP = button("(Button)ViewAds_JP");
  ViewAdsEN = button("(Button)ViewAds_EN");
  OpenStageBackground = m_panel->GetElement<ImageUI>("(Image)OpenStageBackground");
  StageIcon = m_panel->GetElement<ImageUI>("(Image)StageIcon");
  Stage_JP = m_panel->GetElement<TextUI>("(Text)Stage_JP");
  Stage_EN = m_panel->GetElement<TextUI>("(Text)Stage_EN");
  Panel_Movie = Child(m_panel.get(), "Background/Panel_Movie");
  Panel_Get = Child(m_panel.get(), "Background/Panel_Get");
  Panel_OpenStage = Child(m_panel.get(), "Background/Panel_OpenNextStage");
  DefaultSwitchLanguage();
  for (ButtonUI* b : {ViewAdsJP, ViewAdsEN})
    if (b) b->SetClickDelegate([this] { BeginViewAds(); });
  if (ButtonUI* ok = button("(Button)GetOK"))
    ok->SetClickDelegate([this] {
      Click();
      OnButtonGetOK_Click();
    });
  for (ButtonUI* b : {button("(Button)OpenStageOK"), Exit})
    if (b)
      b->SetClickDelegate([this] {
        Click();
        Close();
      });
  for (ButtonUI* b : {button("(Button)ViewAds_Guide_JP"), button("(Button)ViewAds_Guide_EN")})
    if (b) b->SetClickDelegate([this] { OpenGuide(); });
  // Reset at each binding, which is what allows one self-opening per visit.
  m_OpenedAd = false;
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
  eng::rx::Timer(kFirstCheckDelay).Subscribe([this](eng::Unit) { CheckOpen(); }, m_Disposable);
  CAdManager* ads = CAdManager::Instance();
  // Cleared before subscribing, so binding again does not have each notice answered twice.
  m_AdNotices.Clear();
  ads->OnRewardBasedVideoLoaded.Subscribe([this](eng::Unit) { CheckButtonViewAd(); }, m_AdNotices);
  ads->OnRewardBasedVideoFail.Subscribe([this](eng::Unit) { CheckButtonViewAd(); }, m_AdNotices);
}

void CHomeAdVM::CheckOpen() {
  eng::rx::EveryUpdate().Subscribe(
      [this](long) {
        // The subscription keeps running after the screen has opened; from then on the flag ends
        // each frame here.
        if (m_OpenedAd || State() == eBaseMediatorState::Open || State() == eBaseMediatorState::Opening)
          return;
        const Data* data = CPlayerData::Instance()->data.get();
        if (!data || !data->CheckViewAd()) return;
        // Set only here, so a call to Open from elsewhere does not use up the visit's
        // self-opening.
        m_OpenedAd = true;
        Open();
      },
      m_Disposable);
}

// Shows the given view and hides the other two. A null view matches none of the existing ones, so
// all of them are hidden.
void CHomeAdVM::ShowView(eng::GameObject* view) {
  for (eng::GameObject* v : {Panel_Movie, Panel_Get, Panel_OpenStage})
    if (v) v->SetActive(v == view);
}

void CHomeAdVM::Open() {
  BaseMediator::Open();
  ShowView(Panel_Movie);
  // The reward and stage views hide Exit, so it has to be brought back each time the screen opens.
  if (Exit) Exit->SetActive(true);
  // Greyed out from the start; the check a second later decides.
  if (ButtonUI* view = ViewButton(); view && view->Button()) view->Button()->SetInteractable(false);
  CheckButtonViewAd();
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_2_3_ViewAd_OpenStage);
}

ButtonUI* CHomeAdVM::ViewButton() const {
  return Japanese() ? ViewAdsJP : ViewAdsEN;
}

// The loaded state is read when the timer fires, not when the notice arrived.
void CHomeAdVM::CheckButtonViewAd() {
  eng::rx::Timer(kCheckDelay).Subscribe([this](eng::Unit) { Check(); }, m_Disposable);
}

void CHomeAdVM::Check() {
  // Null before binding and after DestroyAll, so there is no button to update then.
  if (!ViewAdsJP) return;
  ButtonUI* view = ViewButton();
  const bool loaded = CAdManager::Instance()->IsLoadedBasedVideo();
  if (view && view->Button()) view->Button()->SetInteractable(loaded);
  // A failed load comes back as a notice to CheckButtonViewAd, so one round takes 1 s for the
  // check and 1 s for the request, plus the service's own time. Once a video is loaded, the loop
  // ends here.
  if (!loaded)
    eng::rx::Timer(kRequestDelay)
        .Subscribe([](eng::Unit) { CAdManager::Instance()->RequestRewardBasedVideo(); }, m_Disposable);
}

void CHomeAdVM::BeginViewAds() {
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_4_15_Video_Ads);
  Click();
  CSoundManager::Instance()->StopAllMusic();
  // Cleared for each showing, so a reward from an earlier video cannot count for this one.
  m_Rewarded = false;
  // The callbacks capture the screen as a plain pointer, so live() must be asked before any member
  // is touched. The flag follows the object, not its panel: DestroyAll leaves it true, and code
  // reached from here still has to test its element pointers.
  std::weak_ptr<bool> alive = m_alive;
  auto live = [alive] {
    auto a = alive.lock();
    return a && *a;
  };
  // The first callback only notes the reward. The second acts on it, and does nothing but log when
  // the first has not come before it.
  CAdManager::Instance()->ShowRewardBasedVideo(
      [this, live] {
        if (!live()) return;
        m_Rewarded = true;
        eng::LogInfo("viewAd True");
      },
      [this, live] {
        if (!live()) return;
        eng::LogInfo(std::string("OnViewAdSuccess ") + (m_Rewarded ? "True" : "False"));
        if (m_Rewarded) OnViewAdSuccess();
      });
}

void CHomeAdVM::OnViewAdSuccess() {
  eng::rx::Timer(kRewardDelay)
      .Subscribe(
          [this](eng::Unit) {
            ShowView(Panel_Get);
            if (Exit) Exit->SetActive(false);
            if (Data* data = CPlayerData::Instance()->data.get()) {
              data->ViewAd();
              data->AddApple(1);
            }
            CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_01);
            CSoundManager::Instance()->PlaySound(Sound_Name::SE_16);
            CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_4_17_OpenApple);
          },
          m_Disposable);
}

void CHomeAdVM::OnButtonGetOK_Click() {
  Data* data = CPlayerData::Instance()->data.get();
  // Without a further stage to open, OK simply closes the screen.
  if (!data || !data->CheckOpenNextStage()) {
    Close();
    return;
  }
  if (Exit) Exit->SetActive(false);
  ShowView(Panel_OpenStage);
  // Read after CheckOpenNextStage, so the page shows the stage number the record holds once that
  // call is done; keep this order.
  const uint32_t id = data->StageClearID;
  auto stage = CSV::CSVStage::Get(id);
  // The page is already visible at this point. For a stage outside the table it keeps the panel's
  // own colour, icon and title, and its OK button still closes it.
  if (!stage) {
    eng::LogWarning(eng::Str("Panel_Home_Ads: stage ", id, " is not in the stage table"));
    return;
  }
  if (OpenStageBackground)
    if (eng::ui::Image* image = OpenStageBackground->image()) image->SetColor(stage->StageColor);
  std::weak_ptr<bool> alive = m_alive;
  CTextureDynamic::Instance()->LoadTexture(stage->StageIcon, [this, alive](std::shared_ptr<eng::Sprite> s) {
    auto a = alive.lock();
    // The sprite may arrive after the screen is gone, after DestroyAll has dropped StageIcon, or
    // as null when there is none; each case leaves the icon as it is.
    if (!a || !*a || !StageIcon || !s) return;
    if (eng::ui::Image* image = StageIcon->image()) image->SetSprite(s);
  });
  // Both languages get the same title, for example "Stage 4", so a change of language needs no new
  // text.
  const std::string title = "Stage " + std::to_string(id);
  if (Stage_JP) Stage_JP->SetContent(title);
  if (Stage_EN) Stage_EN->SetContent(title);
}

void CHomeAdVM::OpenGuide() {
  UIManager* ui = UIManager::Instance();
  if (auto* guide = ui ? ui->GetMediator<CHomeGuideVM>(Panel_Name::Home_Guide) : nullptr)
    guide->OpenAndShowApple();
}

void CHomeAdVM::DestroyAll() {
  BaseMediator::DestroyAll();
  // Ends the per-frame watch and all pending timers; InitComponent has to run again to start them.
  m_Disposable.Clear();
  m_AdNotices.Clear();
  Exit = ViewAdsJP = ViewAdsEN = nullptr;
  OpenStageBackground = StageIcon = nullptr;
  Stage_JP = Stage_EN = nullptr;
  Panel_Movie = Panel_Get = Panel_OpenStage = nullptr;
}

}  // namespace mossgrove
