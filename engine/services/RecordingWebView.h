#pragma once
// RecordingWebView is the web view of headless runs and tests: it shows nothing, records what it was
// asked (the addresses loaded, scripts, shown or not) and reports a load as finished in the next Poll()
// (or as failed, when told to fail). Tests play the page's side with PostMessage, AskToClose and
// ScriptResult, delivered at once.
#include <string>
#include <vector>

#include "engine/services/WebView.h"

namespace eng::services {

class RecordingWebView : public WebView {
 public:
  void Load(const std::string& url) override {
    loads.push_back(url);
    m_pendingLoad = true;
  }
  void Show() override { m_shown = true; }
  void Hide() override { m_shown = false; }
  void SetFrame(const WebViewFrame& f) override { frame = f; }
  void EvaluateJavaScript(const std::string& script) override { scripts.push_back(script); }
  void Poll() override {
    if (!m_pendingLoad) return;
    m_pendingLoad = false;
    if (onLoadComplete) onLoadComplete(failLoadWith.empty(), failLoadWith);
  }
  bool IsShown() const override { return m_shown; }

  /// The page's side.
  void PostMessage(const std::string& message) {
    if (onMessage) onMessage(message);
  }
  bool AskToClose() { return onShouldClose && onShouldClose(); }
  void ScriptResult(const std::string& result) {
    if (onScriptResult) onScriptResult(result);
  }

  std::vector<std::string> loads;
  std::vector<std::string> scripts;
  WebViewFrame frame;
  /// Non-empty: every load fails with this text.
  std::string failLoadWith;

 private:
  bool m_pendingLoad = false;
  bool m_shown = false;
};

}  // namespace eng::services
