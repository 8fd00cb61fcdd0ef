#pragma once
// CHomeSettingVM is the home settings "Panel_Settings", sliding up from below over the home HUD: sound on
// and off, the language switch (every open screen relabels at once, since each listens to the record's
// language), the tutorial again, the guide, and four web pages (terms, privacy, the operating company,
// inquiries). A page opens at most once per 0.5 s, and not at all while the driver's bLock is set; the
// address is the web page base, then "en" or "jp", then the page's file. Made, preloaded and destroyed
// by the home scene's loading job.
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"
#include "game/util/GameState.h"

namespace mossgrove {

class ButtonUI;

class CHomeSettingVM : public BaseMediator {
 public:
  /// Two page requests closer than this open one page.
  static constexpr float kClickGuard = 0.5f;
  static constexpr const char* kTerm = "terms-of-service.html";
  static constexpr const char* kPrivacy = "privacy-policy.html";
  static constexpr const char* kOperating = "operating-company.html";
  static constexpr const char* kInquiry = "inquiry.html";

  CHomeSettingVM();
  ~CHomeSettingVM() override;

  void InitComponent() override;
  void DestroyAll() override;

  /// "(Button)Sound_On" while sound is off, "(Button)Sound_Off" while it is on.
  void RefreshButtonSound();
  /// The address of `page` in the player's language.
  static std::string PageAddress(const std::string& page);
  /// Opens `url` unless bLock is set or a page was opened less than 0.5 s (real time) ago.
  void OpenURL(const std::string& url);

  /// Where the web pages are: "file://" and the data folder's "web" folder unless a base is set.
  static std::string WebPageBase();
  static void SetWebPageBase(std::string base) { s_webPageBase = std::move(base); }
  /// The driver's bLock; a game with no driver (tests) counts as locked unless told otherwise.
  static bool IsLock();
  static void SetLockWithoutDriver(bool lock) { s_lockWithoutDriver = lock; }

 private:
  void Bind(const char* name, std::function<void()> click);
  void OnSound(bool on);
  void OnLanguage(bool english);
  void OnTutorial();
  void OnGuide();
  void OnPage(const char* page, const char* event);
  void RefreshLanguageButtons();
  /// The page routine: the mini-loading wheel over one GET of `url`, then the web view, or the network
  /// error with a retry of the routine.
  static void StartPageRoutine(const std::string& url);

  ButtonUI* m_btnSoundOn = nullptr;
  ButtonUI* m_btnSoundOff = nullptr;
  ButtonUI* m_btnLangEng = nullptr;
  ButtonUI* m_btnLangJapan = nullptr;
  float m_fLastTimeClick = -1000.0f;
  // A continuation still waiting for the network finds the screen gone.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  eng::DisposableGroup m_Disposable;
  static inline std::string s_webPageBase;
  static inline bool s_lockWithoutDriver = true;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
