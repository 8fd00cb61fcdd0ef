#include "game/services/CWebviewManager.h"

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/AddressPolicy.h"
#include "engine/net/Base64.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Window.h"
#include "engine/services/WebView.h"
#include "engine/time/Application.h"
#include "game/services/CStatusScreens.h"

namespace mossgrove {

const GameStatic CWebviewManager::s_GameState{"CWebviewManager::s_webRoot", [] { s_webRoot.clear(); },
                                              [] { return s_webRoot.empty(); }};

// The scene object "Webview" holds the view and hands its events over once a frame.
class CWebviewHolder : public eng::Behaviour {
 public:
  std::unique_ptr<eng::services::WebView> view;
  void Update() override {
    if (view) view->Poll();
  }
};

namespace {

// The page's message "path": the text before any "?" or "=", after a "scheme://" if there is one.
std::string MessagePath(const std::string& raw) {
  std::string rest = raw;
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string::npos && rest.find_first_of("?=") > scheme) rest = rest.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("?="));
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  return rest;
}

}  // namespace

CWebviewManager::~CWebviewManager() {
  if (m_holder && m_object) eng::DestroyImmediate(m_object.get());
  RestoreRunInBackground();
}

eng::services::WebView* CWebviewManager::webView() const {
  return m_object && m_holder ? m_holder->view.get() : nullptr;
}

bool CWebviewManager::IsOpen() const {
  return webView() != nullptr;
}

bool CWebviewManager::HandleBack() {
  if (!IsOpen()) return false;
  CloseWebview();
  return true;
}

void CWebviewManager::OpenURL(const std::string& url) {
  const std::string refusal = eng::net::CheckAddress(url, s_webRoot);
  if (!refusal.empty()) {
    eng::LogWarning(eng::Str("The web view does not open ", url, ": ", refusal));
    return;
  }
  if (IsOpen()) CloseWebview();
  // The view's window belongs to the game: while it is open and has the focus, the game goes on running
  // (and hears the view), as it would with a view inside its own window.
  m_previousRunInBackground = eng::Application::runInBackground();
  m_keepsRunning = true;
  eng::Application::SetRunInBackground(true);
  CStatusScreens::ShowMiniLoading();
  eng::GameObject* object = eng::GameObject::Create("Webview");
  eng::World::DontDestroyOnLoad(object);
  m_object = object;
  m_holder = object->AddComponent<CWebviewHolder>();
  m_holder->view = eng::services::WebView::Create();
  eng::services::WebView* view = m_holder->view.get();
  view->onLoadComplete = [this](bool ok, const std::string& error) { OnLoadComplete(ok, error); };
  view->onShouldClose = [this] { return OnShouldClose(); };
  view->onMessage = [this](const std::string& message) { OnMessage(message); };
  view->onScriptResult = [this](const std::string& result) { OnScriptResult(result); };
  // No margins on any side: the view covers the game's window.
  eng::services::WebViewFrame frame;
  if (eng::Window* window = eng::Window::Current()) {
    const eng::Window::ScreenRect rect = window->screenRect();
    frame = {rect.x, rect.y, rect.width, rect.height};
  }
  view->SetFrame(frame);
  view->Load(url);
  eng::LogInfo("CWebviewManager " + url);
}

void CWebviewManager::OnLoadComplete(bool ok, const std::string& error) {
  eng::services::WebView* view = webView();
  if (!view) return;
  if (ok) {
    view->Show();
  } else {
    eng::LogWarning("Something wrong in webview loading: " + error);
  }
  CStatusScreens::HideMiniLoading();
}

bool CWebviewManager::OnShouldClose() {
  if (!IsOpen()) return true;
  eng::LogInfo("***** OnWebViewShouldClose");
  CloseWebview();
  return true;
}

void CWebviewManager::CloseWebview() {
  eng::services::WebView* view = webView();
  if (view) {
    view->Hide();
    view->onLoadComplete = nullptr;
    view->onShouldClose = nullptr;
    view->onMessage = nullptr;
    view->onScriptResult = nullptr;
  }
  // The view may be delivering this very event: its object goes at the end of the frame, and it is
  // forgotten now.
  if (m_object) eng::Destroy(m_object.get());
  m_object = nullptr;
  m_holder = nullptr;
  RestoreRunInBackground();
  // The player is back in the game: its window takes the keyboard again (a desktop without a window
  // manager gives it back to nobody) and repaints what the page covered.
  if (eng::Window* window = eng::Window::Current()) window->Raise();
}

void CWebviewManager::RestoreRunInBackground() {
  if (!m_keepsRunning) return;
  m_keepsRunning = false;
  eng::Application::SetRunInBackground(m_previousRunInBackground);
}

void CWebviewManager::OnMessage(const std::string& raw) {
  if (raw.size() > kMaxMessage) {
    eng::LogWarning(eng::Str("A page message of ", raw.size(), " bytes is too long and ignored"));
    return;
  }
  eng::LogInfo("Received a message from native " + raw);
  const std::string path = MessagePath(raw);
  if (path == "close") {
    OnShouldClose();
  } else if (path == "OpenBrowser") {
    OpenBrowser(raw);
  }
}

void CWebviewManager::OpenBrowser(const std::string& raw) {
  const std::size_t equals = raw.find('=');
  if (equals == std::string::npos) {
    eng::LogWarning("OpenBrowser without a target is ignored");
    return;
  }
  std::string target = raw.substr(equals + 1);
  if (target.find('.') == std::string::npos) {
    auto decoded = eng::net::DecodeBase64(target, kMaxMessage);
    if (!decoded) {
      eng::LogWarning("OpenBrowser with a target that is neither an address nor Base64 is ignored");
      return;
    }
    target = std::move(*decoded);
  }
  eng::LogInfo("OpenBrowser " + target);
  if (!eng::net::IsWebAddress(target)) {
    eng::LogWarning("The browser only opens http and https addresses; refused: " + target);
    return;
  }
  eng::platform::UrlOpener::Open(target);
}

void CWebviewManager::OnScriptResult(const std::string& result) {
  eng::LogInfo("js result: " + result);
}

}  // namespace mossgrove
