// The settings' web pages end to end on the real panels: the connectivity check (offline: the network
// error, its retry through one second of the mini-loading wheel, its exit), the page's fetch before the
// view opens (an address that does not answer shows the network error, whose retry fetches it again), the
// in-app web view (shown once loaded, the page's "close" and "OpenBrowser" messages, the back action, a
// failed load) and what the view refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Base64.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/UrlOpener.h"
#include "engine/services/RecordingWebView.h"
#include "engine/time/Application.h"
#include "game/app/CWindowManager.h"
#include "game/screens/home/CHomeSettingVM.h"
#include "game/services/CInternetChecker.h"
#include "game/services/CWebRequest.h"
#include "game/services/CWebviewManager.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CKeyboardActions.h"
#include "game/ui/CMiniloadingMediator.h"
#include "game/ui/CNetworkErrorMediator.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"
#include "tests/game/home/HomeWorld.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace mossgrove;
using eng::net::NetworkStatus;

namespace {

// These tests drive the settings screen on a HomeWorld and press its buttons by name, as a player
// would. Network state, web view, browser and request limits are set through static hooks, and
// each test reads the outcome from recorded views, recorded browser addresses and the log. A press
// first goes through the connectivity check, then the page's fetch, and only then is a view made,
// so an empty `views` shows that a request stopped earlier. Waits on game time use the world's own
// ticks, while waits on a fetch go through FramesUntil.
class WebPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.HasData()) << "no built data folder at " << mtest::BuiltDataDir();
    NetworkStatus::SetAnswer(NetworkStatus::Answer::Online);
    // The caller owns the new view; `views` keeps a plain pointer, which dangles once the page is
    // closed, so the tests only ask whether the list is empty. `failLoads` is read here, when the
    // view is made, so a test has to set it before it opens a page.
    eng::services::WebView::InstallFactory([this] {
      auto view = std::make_unique<eng::services::RecordingWebView>();
      view->failLoadWith = failLoads;
      views.push_back(view.get());
      return view;
    });
    eng::platform::UrlOpener::Install([this](const std::string& url) {
      browser.push_back(url);
      return true;
    });
    // A fetch that gets no answer gives up after 500 ms, well inside the five seconds FramesUntil
    // allows.
    eng::net::HttpLimits quick;
    quick.connectTimeoutMs = 300;
    quick.totalTimeoutMs = 500;
    CWebRequest::SetLimits(quick);
    CHomeSettingVM::SetLockWithoutDriver(false);
    world.Player();
    CWindowManager::Instance()->Preload();
    settings.PreloadUI();
    // Panels load over several frames, and Press returns false while a panel is missing. All three
    // are awaited because the tests press on the error panel and watch the wheel as well as the
    // settings.
    ASSERT_TRUE(world.TickUntil([&] {
      CWindowManager* w = CWindowManager::Instance();
      return settings.bLoaded && w->miniLoading()->bLoaded && w->networkError()->bLoaded;
    }));
    settings.Open();
    world.Tick(8);
  }
  // The factory and the opener hold lambdas that capture this fixture, so they have to be removed
  // before it is destroyed.
  void TearDown() override {
    settings.DestroyAll();
    eng::services::WebView::InstallFactory(nullptr);
    eng::platform::UrlOpener::Install(nullptr);
    NetworkStatus::SetAnswer(NetworkStatus::Answer::System);
    CHomeSettingVM::SetLockWithoutDriver(true);
  }

  // Any missing link, from the panel to the named element to its engine button, gives false
  // instead of a crash, so callers can assert on the result.
  bool Press(BaseMediator& s, const std::string& name) {
    ButtonUI* b = s.panel() ? s.panel()->GetElement<ButtonUI>(name) : nullptr;
    return b && b->Button() && b->Button()->Press();
  }
  bool ErrorShown() { return CWindowManager::Instance()->IsShowNetworkError(); }
  bool WheelShown() { return CWindowManager::Instance()->miniLoading()->IsOpen(); }
  CWebviewManager* web() { return CWebviewManager::Instance(); }
  // Null while no page is open, since the cast passes a null view through. Ask again after each
  // step instead of keeping the pointer, because closing the page ends the view.
  eng::services::RecordingWebView* view() {
    return dynamic_cast<eng::services::RecordingWebView*>(web()->webView());
  }
  // Frames with real time between them, for fetches from a real server.
  template <class F>
  bool FramesUntil(F done) {
    // The limit runs on the steady clock, since a fetch takes real time however fast the frames
    // go. The short sleep gives it that time, and the last done() counts a condition met in the
    // final frame.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      world.Tick(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Opens the terms page and waits until its view is shown.
  void OpenTerms() {
    ASSERT_TRUE(Press(settings, "(Button)Term_EN"));
    ASSERT_TRUE(FramesUntil([&] { return view() && view()->IsShown(); }));
  }

  // Declared before the settings, so it is destroyed after them and the screen never outlives its
  // managers.
  home_test::HomeWorld world;
  CHomeSettingVM settings;
  std::vector<eng::services::RecordingWebView*> views;
  std::vector<std::string> browser;
  std::string failLoads;
};

TEST_F(WebPagesTest, OfflineTheRetryTurnsTheWheelForASecondAndShowsTheErrorAgain) {
  NetworkStatus::SetOffline(true);
  ASSERT_TRUE(Press(settings, "(Button)Term_EN"));
  world.Tick(2);
  EXPECT_TRUE(ErrorShown());
  // The connectivity check comes before any view is made, so being offline leaves none behind.
  EXPECT_EQ(web()->webView(), nullptr);
  CNetworkErrorMediator* error = CWindowManager::Instance()->networkError();
  // The error panel has one retry button per language; the second is tried only if the first could
  // not be pressed.
  ASSERT_TRUE(Press(*error, "(Button)Update_EN") || Press(*error, "(Button)Update_JP"));
  world.Tick(2);
  EXPECT_FALSE(ErrorShown());
  EXPECT_TRUE(WheelShown());
  EXPECT_EQ(CInternetChecker::Instance()->eInternetStatus, CInternetChecker::eStatus::ShowLoading);
  // The two waits bracket the second: at 0.8 s the wheel must still turn, and at 1.2 s plus a few
  // frames the error must be back.
  world.Wait(0.8);
  EXPECT_TRUE(WheelShown()) << "the wheel turns a whole second";
  EXPECT_FALSE(ErrorShown());
  world.Wait(0.4);
  world.Tick(8);
  EXPECT_TRUE(ErrorShown());
  EXPECT_FALSE(WheelShown());

  // Back online, a retry opens the page it was asked for.
  NetworkStatus::SetAnswer(NetworkStatus::Answer::Online);
  // The settings button is not pressed again, so the address can only come from the request kept
  // through both failed checks.
  ASSERT_TRUE(Press(*error, "(Button)Update_EN") || Press(*error, "(Button)Update_JP"));
  world.Wait(1.2);
  ASSERT_TRUE(FramesUntil([&] { return view() && view()->IsShown(); }));
  EXPECT_EQ(view()->loads, std::vector<std::string>{CHomeSettingVM::PageAddress(CHomeSettingVM::kTerm)});
}

TEST_F(WebPagesTest, OfflineTheExitDropsTheRequest) {
  NetworkStatus::SetOffline(true);
  ASSERT_TRUE(Press(settings, "(Button)Pivacy_EN"));
  world.Tick(2);
  ASSERT_TRUE(ErrorShown());
  ASSERT_TRUE(Press(*CWindowManager::Instance()->networkError(), "(Button)Exit"));
  world.Tick(8);
  EXPECT_FALSE(ErrorShown());
  EXPECT_FALSE(CInternetChecker::Instance()->HasPending());
  NetworkStatus::SetAnswer(NetworkStatus::Answer::Online);
  // Two seconds online is longer than the retry's one-second wheel, so a request still held would
  // have had time to open its page.
  world.Wait(2.0);
  EXPECT_TRUE(views.empty());
  EXPECT_FALSE(ErrorShown());
}

TEST_F(WebPagesTest, OnlineTheCheckRunsTheContinuationBeforeItReturns) {
  bool ran = false;
  // No frame is ticked between the call and the check of `ran`, which proves the continuation runs
  // inside CheckInternet.
  EXPECT_TRUE(CInternetChecker::Instance()->CheckInternet([&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(CInternetChecker::Instance()->eInternetStatus, CInternetChecker::eStatus::None);
}

TEST_F(WebPagesTest, AShippedPageIsFetchedShownAndClosedByItsCloseMessage) {
  // The capture has to exist before the page opens, as the address is logged on the way.
  eng::LogCapture log;
  OpenTerms();
  const std::string url = CHomeSettingVM::PageAddress(CHomeSettingVM::kTerm);
  EXPECT_TRUE(log.Contains("CWebviewManager " + url));
  world.Tick(40);  // the wheel's own close
  EXPECT_FALSE(WheelShown());
  view()->PostMessage("mossgrove://close");
  EXPECT_TRUE(log.Contains("Received a message from native mossgrove://close"));
  EXPECT_TRUE(log.Contains("***** OnWebViewShouldClose"));
  EXPECT_EQ(web()->webView(), nullptr);
  EXPECT_FALSE(web()->IsOpen());
}

TEST_F(WebPagesTest, TheBackActionAndTheViewsOwnCloseCloseThePage) {
  // The driver's game pauses when its window loses the focus; the view's window must not pause it, or
  // nothing would hear the view any more.
  eng::Application::SetRunInBackground(false);
  OpenTerms();
  EXPECT_TRUE(eng::Application::runInBackground());
  // Escape: the page over the settings closes first, and the settings stay.
  ASSERT_NE(UIManager::Instance(), nullptr);
  // One back action is used up by the page on top; a second target must not receive the same
  // action.
  EXPECT_TRUE(CKeyboardActions::Back(*UIManager::Instance()));
  EXPECT_FALSE(web()->IsOpen());
  EXPECT_TRUE(settings.IsOpen()) << "the back action that closed the page went on to the settings";
  // Closing puts back the value set at the start of the test, false, and does not simply leave the
  // game running in the background.
  EXPECT_FALSE(eng::Application::runInBackground());
  EXPECT_FALSE(web()->HandleBack()) << "nothing open: the back action goes on to the screens";
  world.Wait(0.6);
  OpenTerms();
  EXPECT_TRUE(view()->AskToClose());
  EXPECT_FALSE(web()->IsOpen());
  EXPECT_FALSE(eng::Application::runInBackground());
  eng::Application::SetRunInBackground(true);
}

// An empty `opened` means the message must be ignored.
struct BrowserCase {
  std::string message;
  std::vector<std::string> opened;
};

TEST_F(WebPagesTest, OpenBrowserOpensOnlyWebAddressesPlainOrBase64) {
  OpenTerms();
  const BrowserCase cases[] = {
      {"OpenBrowser=https://example.org/help", {"https://example.org/help"}},
      // No "." in the target: it is Base64 of the address.
      {"OpenBrowser=" + eng::net::EncodeBase64("https://example.org/a?b=1"), {"https://example.org/a?b=1"}},
      {"mossgrove://OpenBrowser=" + eng::net::EncodeBase64("http://example.org/"), {"http://example.org/"}},
      {"OpenBrowser=" + eng::net::EncodeBase64("javascript:alert(1)"), {}},
      {"OpenBrowser=file:///etc/passwd", {}},
      {"OpenBrowser=not*base64", {}},
      {"OpenBrowser", {}},
      {"OpenBrowser=https://example.org/" + std::string(CWebviewManager::kMaxMessage, 'a'), {}},
      {"Somethingelse=https://example.org/", {}},
  };
  for (const BrowserCase& c : cases) {
    // One page serves all the cases, so the list is emptied to judge each message by itself.
    browser.clear();
    eng::LogCapture log;
    view()->PostMessage(c.message);
    EXPECT_EQ(browser, c.opened) << c.message.substr(0, 80);
    EXPECT_TRUE(web()->IsOpen()) << "the page stays";
  }
}

TEST_F(WebPagesTest, AFailedLoadLeavesTheViewHiddenAndTheWheelClosed) {
  failLoads = "no such page";
  eng::LogCapture log;
  ASSERT_TRUE(Press(settings, "(Button)Term_EN"));
  // The view is never shown in this case, so the log line is the only sign that the load has
  // ended.
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("Something wrong in webview loading: no such page"); }));
  ASSERT_NE(view(), nullptr);
  EXPECT_FALSE(view()->IsShown());
  world.Tick(40);
  EXPECT_FALSE(WheelShown());
}

TEST_F(WebPagesTest, APageThatDoesNotAnswerShowsTheErrorAndItsRetryFetchesItAgain) {
  mtest::LoopbackHttpServer server;
  CHomeSettingVM::SetWebPageBase(server.Url("/site"));
  ASSERT_TRUE(Press(settings, "(Button)Inqiry_EN"));
  ASSERT_TRUE(FramesUntil([&] { return ErrorShown(); }));
  // The page is fetched before a view is made, so a failed fetch leaves nothing to close.
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/site/en/inquiry.html"});
  server.Set("/site/en/inquiry.html", mtest::LoopbackHttpServer::Response::Body(200, "<p>ask</p>"));
  CNetworkErrorMediator* error = CWindowManager::Instance()->networkError();
  ASSERT_TRUE(Press(*error, "(Button)Update_EN") || Press(*error, "(Button)Update_JP"));
  ASSERT_TRUE(FramesUntil([&] { return view() && view()->IsShown(); }));
  // One request failed and one was the retry; opening the view added no third.
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(view()->loads, std::vector<std::string>{server.Url("/site/en/inquiry.html")});
}

TEST_F(WebPagesTest, TheViewRefusesAddressesOutsideTheWebAndThePages) {
  eng::LogCapture log;
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.org/x"}) {
    web()->OpenURL(url);
    EXPECT_FALSE(web()->IsOpen()) << url;
  }
  // One line for each of the three addresses, and no view was made for any of them.
  EXPECT_EQ(log.Count("The web view does not open"), 3);
  EXPECT_TRUE(views.empty());
}

}  // namespace
