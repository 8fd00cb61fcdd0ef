// The web-view helper program on a real display: the game's web view manager opens a shipped page in it,
// the page shows once loaded, a link to the web reaches the system browser (a stub browser command found
// first on the PATH records it), and the page's own close button closes the view and ends nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/HelperWebView.h"
#include "game/services/CWebviewManager.h"
#include "tests/support/GameWorld.h"

using namespace mossgrove;
namespace fs = std::filesystem;

namespace {

class WebViewHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(webRoot)) << webRoot;
    // The system browser is "xdg-open" on the PATH; this one writes down what it was given.
    const fs::path bin = mtest::ScratchDir("webview-bin");
    browserLog = (bin / "opened.txt").string();
    {
      std::ofstream stub(bin / "xdg-open");
      stub << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << browserLog << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + (path ? path : "")).c_str(), 1);
    CWebviewManager::SetWebRoot(webRoot);
    eng::services::WebView::InstallFactory(
        [this] { return std::make_unique<eng::services::HelperWebView>(MOSSGROVE_WEBVIEW_HELPER, webRoot); });
  }
  void TearDown() override { eng::services::WebView::InstallFactory(nullptr); }

  template <class F>
  bool Until(F done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      world.Tick(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  std::string BrowserLog() const {
    std::ifstream in(browserLog);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  eng::services::HelperWebView* helper() {
    return dynamic_cast<eng::services::HelperWebView*>(CWebviewManager::Instance()->webView());
  }

  mtest::GameWorld world{"webview", mtest::GameWorld::Content::Built};
  std::string webRoot = (fs::path(mtest::BuiltDataDir()) / "web").string();
  std::string browserLog;
};

TEST_F(WebViewHelperTest, AShippedPageShowsSendsALinkToTheBrowserAndClosesItself) {
  eng::LogCapture log;
  CWebviewManager* web = CWebviewManager::Instance();
  const std::string page = "file://" + webRoot + "/en/credits.html";
  web->OpenURL(page);
  ASSERT_NE(helper(), nullptr);
  EXPECT_TRUE(helper()->IsRunning());
  ASSERT_TRUE(Until([&] { return helper() && helper()->IsShown(); })) << "the page never loaded";
  EXPECT_TRUE(log.Contains("CWebviewManager " + page));
  EXPECT_FALSE(log.Contains("Something wrong in webview loading"));

  // The first link to the web, clicked in the page.
  helper()->EvaluateJavaScript("document.querySelector('a[data-browser]').click(); 'clicked'");
  ASSERT_TRUE(Until([&] { return log.Contains("js result: clicked"); }));
  ASSERT_TRUE(Until([&] { return BrowserLog().find("https://openfontlicense.org/") != std::string::npos; }))
      << "the browser was given: " << BrowserLog();
  EXPECT_TRUE(log.Contains("Received a message from native OpenBrowser=https://openfontlicense.org/"));

  // The page's own close button.
  helper()->EvaluateJavaScript("document.getElementById('close').click(); 'closing'");
  ASSERT_TRUE(Until([&] { return !web->IsOpen(); }));
  EXPECT_TRUE(log.Contains("Received a message from native close"));
  EXPECT_TRUE(log.Contains("***** OnWebViewShouldClose"));
}

TEST_F(WebViewHelperTest, APageOutsideTheShippedOnesIsRefusedByTheHelperToo) {
  eng::LogCapture log;
  CWebviewManager* web = CWebviewManager::Instance();
  web->OpenURL("file://" + webRoot + "/jp/privacy-policy.html");
  ASSERT_TRUE(Until([&] { return helper() && helper()->IsShown(); }));
  // A page that tries to leave its folder stays where it is.
  helper()->EvaluateJavaScript("location.href = 'file:///etc/hostname'; 'tried'");
  ASSERT_TRUE(Until([&] { return log.Contains("js result: tried"); }));
  helper()->EvaluateJavaScript("location.href");
  ASSERT_TRUE(
      Until([&] { return log.Contains("js result: file://" + webRoot + "/jp/privacy-policy.html"); }));
  EXPECT_TRUE(web->HandleBack());
  EXPECT_FALSE(web->IsOpen());
}

}  // namespace
