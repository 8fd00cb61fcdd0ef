/*
 * Builds the first scene in code and moves it on once two independent things are settled: the AR
 * availability answer and the minimum display time. LoadFirstScene makes the canvas, puts in the
 * panel or empty substitutes, attaches the component and wires the buttons. Awake asks for
 * availability, OnArAnswer records the answer, and Update polls until answer, time and player data
 * are all there, then loads the main scene or brings up the language choice. Taps, keys and the
 * command line all end in ChooseLanguage, where m_bLoadingMain lets only one load through.
 */
#include "game/app/CSplashScreen.h"

#include <memory>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SystemLocale.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTreeReader.h"
#include "game/app/MainScene.h"
#include "game/content/URLConstants.h"
#include "game/data/CPlayerData.h"
#include "game/data/PlayerPrefKey.h"
#include "game/ui/BuiltinResources.h"
#include "game/ui/CUIAtlasCache.h"
#include "game/ui/UITool.h"
#include "game/util/Utility.h"

namespace mossgrove {

// The first function empties the command-line language and the second reports whether it is empty,
// so the starting value can be restored and checked.
const GameStatic CSplashScreen::s_GameState{"CSplashScreen::s_commandLineLanguage",
                                            [] { s_commandLineLanguage.reset(); },
                                            [] { return !s_commandLineLanguage.has_value(); }};

using eng::services::ArAvailability;
using eng::services::ArTrackingService;

const char* CSplashScreen::ArAnswerText(ArAvailability answer) {
  switch (answer) {
    case ArAvailability::UnknownError:
      return "Unknown Error";
    case ArAvailability::UnknownChecking:
      return "Unknown Checking";
    case ArAvailability::UnknownTimedOut:
      return "Unknown Timed out";
    case ArAvailability::UnsupportedDeviceNotCapable:
      return "Unsupported Device Not Capable";
    case ArAvailability::SupportedNotInstalled:
      return "Supported, not installed, requesting installation";
    case ArAvailability::SupportedApkTooOld:
      return "Supported apk too old";
    case ArAvailability::SupportedInstalled:
      return "Supported and installed";
  }
  // Reached only by a value outside the listed cases. The switch has no default, so a compiler
  // that checks switches can point out a new enumerator.
  return "Unknown Error";
}

void CSplashScreen::Awake() {
  CPlayerData* player = CPlayerData::Instance();
  player->Init();
  // Written to the record already here, so it also counts on a later start, when Update goes
  // straight to the main scene without ChooseLanguage.
  if (s_commandLineLanguage && player->data) player->data->SetLangauge(*s_commandLineLanguage);
  // Cleared before CheckAR, not after it: if the answer came within that call, OnArAnswer's true
  // would be overwritten and the splash would wait forever.
  m_bCheckAR = false;
  CheckAR();
}

void CSplashScreen::Start() {
  m_fStartTime = eng::Time::time();
}

void CSplashScreen::CheckAR() {
  // The callback holds a reference object instead of this, because the answer may come after the
  // component is gone; get() then gives null and the answer is dropped.
  eng::ObjectRef<CSplashScreen> self(this);
  ArTrackingService::Current().CheckAvailability([self](ArAvailability answer) {
    if (CSplashScreen* s = self.get()) s->OnArAnswer(answer);
  });
}

void CSplashScreen::OnArAnswer(ArAvailability answer) {
  Data* data = CPlayerData::Instance()->data.get();
  // AR is switched off in both places first and only SupportedInstalled switches it on again, so
  // errors, timeouts and old packages all leave it off.
  if (data) data->ARMode = false;
  Utility::SetSupportedAR(false);
  eng::LogInfo(ArAnswerText(answer));
  switch (answer) {
    case ArAvailability::SupportedNotInstalled:
      // No result of the request is read here: AR stays off and the splash goes on.
      ArTrackingService::Current().RequestInstall();
      break;
    case ArAvailability::SupportedInstalled:
      if (data) data->ARMode = true;
      Utility::SetSupportedAR(true);
      break;
    default:
      break;
  }
  // Set for every answer, failures included, since Update makes no decision until it is true.
  m_bCheckAR = true;
}

eLanguage CSplashScreen::SystemLanguageChoice() {
  return eng::platform::SystemLanguage() == "ja" ? eLanguage::Japanese : eLanguage::English;
}

void CSplashScreen::Highlight(eLanguage language) {
  // Update passes this value to ChooseLanguage on Enter or space, so the keys agree with the green
  // button.
  m_Highlighted = language;
  if (!Langaguge) return;
  // Both buttons are set on every call, so a second call with the other language moves the
  // highlight. For Japanese, the English button turns cream and hides its "Suggested" child, while
  // the Japanese one turns green and shows it.
  for (eLanguage each : {eLanguage::English, eLanguage::Japanese}) {
    const bool suggested = each == language;
    eng::Transform* t =
        Langaguge->transform()->Find(each == eLanguage::English ? "(Button)English" : "(Button)Japanese");
    if (!t) continue;
    if (auto* image = t->gameObject()->GetComponent<eng::ui::Image>())
      image->SetSprite(BuiltinResources::Sprite(suggested ? "Common/Button_Green" : "Status/Button_Cream"));
    if (eng::Transform* leaf = t->Find("Suggested")) leaf->gameObject()->SetActive(suggested);
  }
}

void CSplashScreen::OnDestroy() {
  CUIAtlasCache::Forget("Splash");
}

void CSplashScreen::Update() {
  // The language choice is up: Enter or space take the highlighted language.
  if (m_Changed && !m_bLoadingMain && Langaguge && Langaguge->activeSelf() &&
      (eng::Input::GetKeyDown(eng::KeyCode::Return) || eng::Input::GetKeyDown(eng::KeyCode::Space))) {
    ChooseLanguage(m_Highlighted);
    return;
  }
  if (!m_bCheckAR || m_Changed) return;
  // Strictly more than TimeToLife: with 2.0 and a start at 1.5, a frame at 3.5 still waits. Player
  // data that is not ready holds the splash longer.
  if (eng::Time::time() - m_fStartTime <= TimeToLife || !CPlayerData::Instance()->HasData()) return;
  // Set before either branch, so the decision is made once. It also opens the key handling above,
  // from the next frame on.
  m_Changed = true;
  // A key that was never stored reads as 0 and counts as a first start.
  if (eng::PreferenceStore::Current().GetInt(PlayerPrefKey::PLAYER_FIRST, 0) != 0) {
    m_bLoadingMain = true;
    MainScene::Load();
    return;
  }
  if (Splash) Splash->SetActive(false);
  if (Langaguge) Langaguge->SetActive(true);
  eng::LogInfo(m_Highlighted == eLanguage::Japanese ? "Language choice (Japanese highlighted)"
                                                    : "Language choice (English highlighted)");
  // A language given on the command line is the answer.
  if (s_commandLineLanguage) ChooseLanguage(*s_commandLineLanguage);
}

// The language goes into the record before the main scene is loaded, so that scene can read it.
// Without a record the load still goes ahead.
void CSplashScreen::ChooseLanguage(eLanguage language) {
  if (m_bLoadingMain) return;  // a second tap while "Main" is loading
  m_bLoadingMain = true;
  if (Data* data = CPlayerData::Instance()->data.get()) data->SetLangauge(language);
  eng::LogInfo(language == eLanguage::English ? "Language English" : "Language Japanese");
  MainScene::Load();
}

CSplashScreen* CSplashScreen::LoadFirstScene() {
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("Splash"));
  eng::ui::Canvas* canvas = eng::ui::UiFactory::CreateCanvas("CanvasSplash", 0);
  eng::GameObject* root = canvas->gameObject();

  // The splash art is read straight from the data folder: no loader runs before the main scene.
  const std::string relative = UITool::GetPanelRelativePath("Panel_Splash");
  const std::string file = URLConstants::GetResourceFullPath(relative);
  // Stays null if reading, opening, decoding or building fails; all four failures end in the same
  // fallback below.
  std::unique_ptr<eng::GameObject> tree;
  if (auto bytes = eng::PackageReader::ReadFile(file)) {
    if (auto package = eng::PackageReader::OpenAs(*bytes, file, eng::PackageKind::Ui)) {
      if (auto json = eng::AssetDecoder::ReadUiTree(*package, relative)) {
        eng::ui::UiTreeOptions options;
        options.label = relative;
        options.sprites = [](std::string_view name) { return BuiltinResources::Sprite(name); };
        tree = eng::ui::UiTreeReader::Build(*json, options);
      }
    }
  }
  eng::GameObject* panel = nullptr;
  if (tree) {
    // The tree is only a template: the scene gets its own copy, and the template is freed when
    // this function returns.
    panel = eng::Instantiate(*tree, root->transform(), false);
  } else {
    eng::LogError("the splash screen's panel is missing; the splash shows nothing");
    panel = eng::ui::UiFactory::CreateStretched("Panel_Splash", root->transform());
  }
  auto find = [panel](const char* name) -> eng::GameObject* {
    eng::Transform* t = panel->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  };
  eng::GameObject* splash = find("Splash");
  eng::GameObject* language = find("Langaguge");
  // Empty objects stand in for missing ones, so the code below needs no null checks. An empty
  // language choice has no buttons, but Enter and space still work on it.
  if (!splash) splash = eng::ui::UiFactory::CreateStretched("Splash", panel->transform());
  if (!language) language = eng::ui::UiFactory::CreateStretched("Langaguge", panel->transform());
  splash->SetActive(true);
  language->SetActive(false);

  auto* screen = root->AddComponent<CSplashScreen>();
  screen->Splash = splash;
  screen->Langaguge = language;
  eng::ObjectRef<CSplashScreen> self(screen);
  // The references captured here are used only during this function. The click handler outlives it
  // and so copies self and choose.
  auto wire = [&](const char* path, void (CSplashScreen::*choose)()) {
    eng::Transform* t = language->transform()->Find(path);
    auto* button = t ? t->gameObject()->GetComponent<eng::ui::Button>() : nullptr;
    if (!button) {
      eng::LogError(eng::Str("the language choice has no ", path));
      return;
    }
    // The subscription ends with the button: the whole scene goes when "Main" loads.
    button->OnClickAsObservable().Subscribe([self, choose](eng::Unit) {
      if (CSplashScreen* s = self.get()) (s->*choose)();
    });
  };
  wire("(Button)English", &CSplashScreen::OnClickEnglish);
  wire("(Button)Japanese", &CSplashScreen::OnClickJapanese);
  // Must follow the assignment of Langaguge: Highlight finds the buttons through it and would
  // otherwise change no picture.
  screen->Highlight(SystemLanguageChoice());
  return screen;
}

}  // namespace mossgrove
