// The line format between the game and its web-view helper, and the helper's process as the game sees
// it: lines that round-trip whatever their text, lines that are refused, over-long lines dropped whole,
// and a helper that cannot start, ends at once, or answers in the format.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/HelperWebView.h"
#include "engine/services/WebViewProtocol.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::services::HelperWebView;
using eng::services::LineSplitter;
using eng::services::WebViewProtocol;

TEST(WebViewProtocol, EveryTextRoundTripsOnOneLine) {
  for (const std::string& text : {std::string("https://example.org/a?b=c d"), std::string("line\nbreak\r\n"),
                                  std::string("back\\slash\\n"), std::string("ünï\tcode"), std::string()}) {
    const std::string line = WebViewProtocol::Encode("message", text);
    ASSERT_EQ(line.back(), '\n');
    // The first line break found must be the last character, so breaks inside the text went out
    // escaped and cannot end the line early.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    const auto decoded = WebViewProtocol::Decode(line.substr(0, line.size() - 1));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->word, "message");
    EXPECT_EQ(decoded->text, text);
  }
}

TEST(WebViewProtocol, BrokenLinesAreRefused) {
  // Each entry breaks one rule: no word at all, a space where the word should start, a capital
  // letter, an unknown escape, a backslash with nothing after it, a hyphen in the word, and a
  // length one past kMaxLine.
  for (const std::string& line :
       {std::string(""), std::string(" text"), std::string("Load x"), std::string("load bad\\escape"),
        std::string("load ends\\"), std::string("lo-ad x"), std::string(WebViewProtocol::kMaxLine + 1, 'a')})
    EXPECT_FALSE(WebViewProtocol::Decode(line)) << line.substr(0, 40);
}

TEST(WebViewProtocol, AnOverLongLineIsDroppedWholeAndTheNextOneKept) {
  LineSplitter lines;
  lines.Append("loaded\nmessage ");
  // The limit is passed in the middle of a line that began in the last call and ends in the next,
  // so the splitter has to remember that it is dropping until the line break comes; otherwise the
  // tail would surface as a line of its own.
  lines.Append(std::string(WebViewProtocol::kMaxLine + 10, 'x'));
  lines.Append("still the long one\nclose\npart");
  EXPECT_EQ(lines.Next(), "loaded");
  EXPECT_EQ(lines.Next(), "close");
  EXPECT_EQ(lines.Next(), std::nullopt) << "an unfinished line waits";
  EXPECT_EQ(lines.droppedLines(), 1u);
  lines.Append("ial\n");
  EXPECT_EQ(lines.Next(), "partial");
}

// A stand-in helper: a script that answers each "load" with the lines given.
std::string FakeHelper(const std::string& name, const std::string& body) {
  const std::filesystem::path path = mtest::ScratchDir("fake-helper") / name;
  // The unnamed stream closes at the end of this statement, so the script is complete on disk,
  // with no writer left, before it is run.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

struct Events {
  std::vector<std::string> seen;
  void Attach(HelperWebView& view) {
    view.onLoadComplete = [this](bool ok, const std::string& e) {
      seen.push_back(ok ? "loaded" : "failed " + e);
    };
    view.onShouldClose = [this] {
      seen.push_back("close");
      return true;
    };
    view.onMessage = [this](const std::string& m) { seen.push_back("message " + m); };
  }
  bool WaitFor(HelperWebView& view, std::size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Events arrive while Poll runs, so this polls until enough have been seen or five seconds
    // pass; a helper that never answers fails the test instead of hanging it.
    while (seen.size() < count && std::chrono::steady_clock::now() < end) {
      view.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen.size() >= count;
  }
};

TEST(HelperWebView, AHelperThatCannotStartOrEndsFailsTheLoad) {
  {
    HelperWebView view("/nonexistent/mossgrove-webview", "/tmp");
    Events events;
    events.Attach(view);
    view.Load("https://example.org/");
    // No Poll comes before this check: a helper that cannot start is reported from within Load
    // itself.
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_NE(events.seen[0].find("failed"), std::string::npos);
    EXPECT_FALSE(view.IsRunning());
  }
  HelperWebView view(FakeHelper("quits", "exit 0\n"), "/tmp");
  Events events;
  events.Attach(view);
  view.Load("https://example.org/");
  ASSERT_TRUE(events.WaitFor(view, 1));
  // Even an exit status of 0 fails the load, since the script ended without answering.
  EXPECT_EQ(events.seen[0], "failed the web-view helper ended");
  EXPECT_FALSE(view.IsRunning());
}

TEST(HelperWebView, TheHelpersLinesBecomeTheViewsEvents) {
  // Its arguments come as a list: the folder is the third, whatever it holds.
  HelperWebView view(FakeHelper("answers",
                                "[ \"$2\" = '/tmp/a b;c' ] || exit 3\n"
                                "read cmd url\n"
                                "printf 'loaded\\nnot understood!\\nmessage OpenBrowser=x\\\\ny\\nclose\\n'\n"
                                "read more\n"),
                     "/tmp/a b;c");
  Events events;
  events.Attach(view);
  view.Load("https://example.org/");
  view.Show();
  // Four lines come back but three become events: the one that is not understood is skipped
  // without harm to those after it. The shell's printf turns the doubled backslash into one, so
  // the message arrives with an escaped line break that decoding makes real.
  ASSERT_TRUE(events.WaitFor(view, 3)) << events.seen.size();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded", "message OpenBrowser=x\ny", "close"}));
  EXPECT_FALSE(view.IsShown()) << "an allowed close hides the view";
}

}  // namespace
