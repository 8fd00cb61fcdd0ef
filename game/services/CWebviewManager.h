#pragma once
// CWebviewManager shows one web page at a time in the platform's in-app web view, full screen over the
// game. OpenURL shows the mini-loading wheel while the page loads, then shows the view (or, when the load
// fails, only logs it). The page closes itself with the message "close" and hands a link to the system
// browser with "OpenBrowser=" and the target (plain, or Base64 when it holds no "."); the platform's back
// action (Escape, the view's own close button) closes the view too. Only http, https and the shipped
// pages are shown, and only http and https go to the browser; anything else is refused with a log line.
// A Singleton for the whole process; main thread only.
#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"
#include "game/util/GameState.h"

namespace eng::services {
class WebView;
}

namespace mossgrove {

class CWebviewHolder;

class CWebviewManager : public Singleton<CWebviewManager> {
 public:
  /// Longer page messages are ignored (logged).
  static constexpr std::size_t kMaxMessage = 8 * 1024;
  /// The view's slide-less show and hide.
  static constexpr float kFadeDuration = 0.4f;

  ~CWebviewManager();

  void OpenURL(const std::string& url);
  void CloseWebview();

  /// Whether a page is open (loading or shown): the back action closes it first.
  bool IsOpen() const;
  /// The back action: closes the open view and answers true, or answers false when none is open.
  bool HandleBack();

  /// The open web view; null when no page is open.
  eng::services::WebView* webView() const;

  /// The folder of the shipped pages, whose files may be shown as "file://" addresses.
  static void SetWebRoot(std::string root) { s_webRoot = std::move(root); }
  static const std::string& WebRoot() { return s_webRoot; }

  // The web view's notifications (public for the view's holder).
  void OnLoadComplete(bool ok, const std::string& error);
  bool OnShouldClose();
  void OnMessage(const std::string& raw);
  void OnScriptResult(const std::string& result);

 private:
  void OpenBrowser(const std::string& raw);
  void RestoreRunInBackground();

  eng::ObjectRef<eng::GameObject> m_object;
  CWebviewHolder* m_holder = nullptr;
  // The application's run-in-background setting before the view opened, given back when it closes.
  bool m_keepsRunning = false;
  bool m_previousRunInBackground = false;
  static inline std::string s_webRoot;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
