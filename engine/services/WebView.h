#pragma once
// WebView is an in-app web view as the game sees it: load an address, show or hide it over the game's
// window, run a script, and hear back when the page has loaded (or failed), when the view asks to close
// (the platform's back action), when the page posts a message and when a script has a result. Events are
// delivered from Poll(), which the view's owner calls once a frame; nothing is delivered from another
// thread. The program installs how views are made (the helper program on a desktop, a recording view in
// headless runs and tests). Main thread only.
#include <functional>
#include <memory>
#include <string>

namespace eng::services {

struct WebViewFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class WebView {
 public:
  virtual ~WebView() = default;

  virtual void Load(const std::string& url) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  /// Where the view goes, in screen pixels (the game's window, less the margins).
  virtual void SetFrame(const WebViewFrame& frame) = 0;
  virtual void EvaluateJavaScript(const std::string& script) = 0;
  /// Delivers the events that arrived since the last call.
  virtual void Poll() = 0;
  virtual bool IsShown() const = 0;

  /// The page finished loading (`ok`), or failed with `error`.
  std::function<void(bool ok, const std::string& error)> onLoadComplete;
  /// The view asks to close (its window's close button, Escape); true allows it.
  std::function<bool()> onShouldClose;
  /// The page posted a message to the game.
  std::function<void(const std::string& message)> onMessage;
  /// The result of EvaluateJavaScript.
  std::function<void(const std::string& result)> onScriptResult;

  using Factory = std::function<std::unique_ptr<WebView>()>;
  /// How views are made; an empty factory makes recording views.
  static void InstallFactory(Factory factory);
  static std::unique_ptr<WebView> Create();
};

}  // namespace eng::services
