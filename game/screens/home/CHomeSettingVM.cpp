/*
 * Runs the settings panel: sound and language switches, the tutorial, the guide and a set of web
 * pages. InitComponent ties each button name to a handler; the switch handlers write the player
 * record first and then redraw their button pair from it. A page goes from OnPage through OpenURL,
 * which applies the lock, the click guard and the internet check, to StartPageRoutine, which
 * fetches it before the web view opens. That last step is static and keeps only the address, so it
 * can finish after this object is gone.
 */
#include "game/screens/home/CHomeSettingVM.h"

#include <filesystem>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/content/URLConstants.h"
#include "game/core/DriverSettings.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CInternetChecker.h"
#include "game/services/CSoundManager.h"
#include "game/services/CStatusScreens.h"
#include "game/services/CWebRequest.h"
#include "game/services/CWebviewManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CMediatorMovementStyle.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {

namespace {

constexpr eng::Vec3 kShown(0.0f, 0.0f, 0.0f);
// Differs from kShown in y alone, so the panel slides straight up and down.
constexpr eng::Vec3 kHidden(0.0f, -1920.0f, 0.0f);
constexpr float kSlide = 0.2f;

void Click() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
}

void Log(const char* event) {
  CAnalyticsManager::Instance()->Analytics(event);
}

// A missing player record counts as not Japanese, so pages and buttons fall back to English.
bool Japanese() {
  const Data* data = CPlayerData::Instance()->data.get();
  return data && data->Language == eLanguage::Japanese;
}

}  // namespace

// The first function restores the start values and the second tests for them. The two must agree:
// a static added to one has to be added to the other.
const GameStatic CHomeSettingVM::s_GameState{"CHomeSettingVM::s_webPageBase, s_lockWithoutDriver",
                                             [] {
                                               s_webPageBase.clear();
                                               s_lockWithoutDriver = true;
                                             },
                                             [] { return s_webPageBase.empty() && s_lockWithoutDriver; }};

CHomeSettingVM::CHomeSettingVM() {
  SetPanelName(Panel_Name::HomeSetting);
  SetStyle(std::make_unique<CMediatorMovementStyle>(this, kShown, kHidden, kSlide, kSlide));
  // Over the home HUD, which stays open beneath it.
  m_eMediatorLayer = eMediatorLayer::Layer1;
}

CHomeSettingVM::~CHomeSettingVM() {
  m_Disposable.Dispose();
}

std::string CHomeSettingVM::WebPageBase() {
  // A base that has been set wins over the built-in pages.
  if (!s_webPageBase.empty()) return s_webPageBase;
  std::error_code ec;
  const std::filesystem::path internal = std::filesystem::absolute(URLConstants::InternalPath(), ec);
  return "file://" + (ec ? URLConstants::InternalPath() : internal.string()) + "/web";
}

bool CHomeSettingVM::IsLock() {
  // The cast gives null both without a running driver and for a driver of another type; the static
  // value then decides, and it starts as locked.
  if (const auto* driver = dynamic_cast<const DriverSettings*>(DriverObjects::Running()))
    return driver->bLock;
  return s_lockWithoutDriver;
}

std::string CHomeSettingVM::PageAddress(const std::string& page) {
  return WebPageBase() + "/" + (Japanese() ? "jp" : "en") + "/" + page;
}

// Uses m_panel unchecked, so it may be called only after InitComponent's null test. A name the
// panel does not have is skipped.
void CHomeSettingVM::Bind(const char* name, std::function<void()> click) {
  if (ButtonUI* b = m_panel->GetElement<ButtonUI>(name)) b->SetClickDelegate(std::move(click));
}

void CHomeSettingVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_btnSoundOn = m_panel->GetElement<ButtonUI>("(Button)Sound_On");
  m_btnSoundOff = m_panel->GetElement<ButtonUI>("(Button)Sound_Off");
  m_btnLangEng = m_panel->GetElement<ButtonUI>("(Button)Lang_Eng");
  m_btnLangJapan = m_panel->GetElement<ButtonUI>("(Button)Lang_Japan");
  DefaultSwitchLanguage();
  Bind("(Button)Exit", [this] {
    Click();
    Close();
  });
  Bind("(Button)Guide", [this] { OnGuide(); });
  Bind("(Button)Sound_On", [this] { OnSound(true); });
  Bind("(Button)Sound_Off", [this] { OnSound(false); });
  Bind("(Button)Lang_Eng", [this] { OnLanguage(true); });
  Bind("(Button)Lang_Japan", [this] { OnLanguage(false); });
  // The buttons of both languages are bound at once, so a language switch needs no new binding.
  // The names are lookup keys and must match the panel's elements letter for letter.
  for (const char* lang : {"_JP", "_EN"}) {
    // A std::string, because two C strings cannot be joined with +. The joined temporary lives
    // until the Bind call ends.
    const std::string l = lang;
    Bind(("(Button)Tutorial" + l).c_str(), [this] { OnTutorial(); });
    Bind(("(Button)Term" + l).c_str(), [this] { OnPage(kTerm, AnalyticsID::H_4_10_Term); });
    Bind(("(Button)Pivacy" + l).c_str(), [this] { OnPage(kPrivacy, AnalyticsID::H_4_11_Privacy); });
    Bind(("(Button)Operating" + l).c_str(), [this] { OnPage(kOperating, AnalyticsID::H_4_12_Company); });
    Bind(("(Button)Inqiry" + l).c_str(), [this] { OnPage(kInquiry, AnalyticsID::H_4_13_Inquires); });
  }
  RefreshButtonSound();
  RefreshLanguageButtons();
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe(
        [this](eng::Unit) {
          DefaultSwitchLanguage();
          RefreshLanguageButtons();
        },
        m_Disposable);
}

void CHomeSettingVM::RefreshButtonSound() {
  const Data* data = CPlayerData::Instance()->data.get();
  const bool on = data && data->Sound;
  // Each button stands for what a press will do, so the On button shows while the sound is off.
  // One of the pair is visible at a time; without a record the sound counts as off.
  if (m_btnSoundOn) m_btnSoundOn->SetActive(!on);
  if (m_btnSoundOff) m_btnSoundOff->SetActive(on);
}

void CHomeSettingVM::RefreshLanguageButtons() {
  const bool jp = Japanese();
  // The same scheme as the sound pair: the English button shows while Japanese is active.
  if (m_btnLangEng) m_btnLangEng->SetActive(jp);
  if (m_btnLangJapan) m_btnLangJapan->SetActive(!jp);
}

void CHomeSettingVM::OnSound(bool on) {
  Data* data = CPlayerData::Instance()->data.get();
  if (!data) return;
  // Written before Click, so that switching the sound on already makes this click audible.
  data->Sound = on;
  Click();  // silent when the sound has just gone off
  if (!on) CSoundManager::Instance()->StopAllMusic();
  RefreshButtonSound();
  if (on) CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_01);
  Log(AnalyticsID::H_4_2_SoundOnOff);
}

void CHomeSettingVM::OnLanguage(bool english) {
  Data* data = CPlayerData::Instance()->data.get();
  if (!data) return;
  Click();
  data->SetLangauge(english ? eLanguage::English : eLanguage::Japanese);
  // Only redraws from the record, so it does no harm if the language subscription has done the
  // same already.
  RefreshLanguageButtons();
  Log(AnalyticsID::H_4_1_ChangeLangague);
}

void CHomeSettingVM::OnTutorial() {
  Log(AnalyticsID::H_4_9_Tutorial);
  Click();
  // The first tutorial course, with the tutorial running again from its first row.
  CStageCourseModel::PlayTutorial();
}

void CHomeSettingVM::OnGuide() {
  Log(AnalyticsID::H_4_3_ButtonGuide);
  Click();
  // The settings close before the guide opens; if the guide is not registered, the closing is all
  // that happens.
  ForceClose();
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* guide = ui->GetMediator<BaseMediator>(Panel_Name::Home_Guide)) guide->Open();
}

void CHomeSettingVM::OnPage(const char* page, const char* event) {
  Log(event);
  Click();
  // The lock holds back just the page: the event is logged and the click sounds either way.
  if (!IsLock()) OpenURL(PageAddress(page));
}

void CHomeSettingVM::OpenURL(const std::string& url) {
  // Tested here too, for a call that does not come through OnPage.
  if (IsLock()) return;
  const float now = static_cast<float>(eng::Time::unscaledTime());
  // A refused click leaves m_fLastTimeClick alone, so the guard runs from the last accepted one.
  // If the guard were 1 and a click were accepted at 10.0, clicks up to and including 11.0 would
  // be ignored. Unscaled time keeps the guard independent of the game's time scale.
  if (now - m_fLastTimeClick <= kClickGuard) return;
  m_fLastTimeClick = now;
  // The check may answer late; the weak pointer drops the answer if the settings object has been
  // destroyed by then.
  CInternetChecker::Instance()->CheckInternet([url, alive = std::weak_ptr<bool>(m_alive)] {
    if (!alive.expired()) StartPageRoutine(url);
  });
}

void CHomeSettingVM::StartPageRoutine(const std::string& url) {
  // The page is fetched once before the view opens it, so an address that does not answer shows the
  // network error instead of an empty view.
  CStatusScreens::ShowMiniLoading();
  CWebRequest::Get(
      url,
      [url](const eng::net::HttpResult& result) {
        // Hidden before the result is examined, so the loading sign goes away on success and on
        // failure.
        CStatusScreens::HideMiniLoading();
        if (result.ok) {
          CWebviewManager::Instance()->OpenURL(url);
          return;
        }
        eng::LogWarning("The page could not be fetched: " + result.error);
        // The first function retries: it removes the error and starts the whole routine again,
        // without a new internet check or click guard. The second one just removes the error.
        CStatusScreens::ShowNetWorkError(
            [url] {
              CStatusScreens::HideNetWorkError();
              StartPageRoutine(url);
            },
            [] { CStatusScreens::HideNetWorkError(); });
      },
      CWebviewManager::WebRoot());
}

void CHomeSettingVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  // The panel's elements are gone, and with null pointers the two refresh methods skip them.
  m_btnSoundOn = m_btnSoundOff = m_btnLangEng = m_btnLangJapan = nullptr;
}

}  // namespace mossgrove
