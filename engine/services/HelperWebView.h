#pragma once
// HelperWebView shows pages in the web-view helper program, a separate process with a window of its own
// placed over the game's window, so the game itself never links a browser engine. The helper is started
// with an argument list (never through a shell) and spoken to over two pipes in WebViewProtocol's line
// format. If the helper cannot be started, or ends, the view reports a failed load (while loading) or asks
// to close (while shown). Owned by whoever made it; destroying it ends the helper.
#include <sys/types.h>

#include <string>

#include "engine/services/WebView.h"
#include "engine/services/WebViewProtocol.h"

namespace eng::services {

class HelperWebView : public WebView {
 public:
  /// `program`: the helper's path; `webRoot`: the folder whose files it may show as "file://" pages.
  HelperWebView(std::string program, std::string webRoot);
  ~HelperWebView() override;
  HelperWebView(const HelperWebView&) = delete;
  HelperWebView& operator=(const HelperWebView&) = delete;

  void Load(const std::string& url) override;
  void Show() override;
  void Hide() override;
  void SetFrame(const WebViewFrame& frame) override;
  void EvaluateJavaScript(const std::string& script) override;
  void Poll() override;
  bool IsShown() const override { return m_shown; }

  /// Whether the helper process runs.
  bool IsRunning() const { return m_pid > 0; }

 private:
  bool Start();
  void Send(const std::string& line);
  void Handle(const WebViewLine& line);
  void Stop();
  void HelperGone();

  std::string m_program;
  std::string m_webRoot;
  pid_t m_pid = -1;
  int m_toHelper = -1;
  int m_fromHelper = -1;
  LineSplitter m_lines;
  bool m_loading = false;
  bool m_shown = false;
};

}  // namespace eng::services
