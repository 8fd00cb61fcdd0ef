// The GET transfers against a real server on a loopback port: normal answers, a server that is down, one
// that stalls past the timeout, one that sends far more than the cap, a redirect to a file address, and
// the address policy that decides what may be fetched at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/net/AddressPolicy.h"
#include "engine/net/Base64.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpTransfers.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::net::HttpLimits;
using eng::net::HttpRequest;
using eng::net::HttpResult;
using eng::net::HttpTransfers;
using Clock = std::chrono::steady_clock;
using Response = mtest::LoopbackHttpServer::Response;

// Short limits: every failing case ends well within a second.
HttpLimits Quick() {
  HttpLimits l;
  // Both time limits lie far below the one or two second bounds that the failure tests check, so a
  // slow machine has room while a limit that does not work still shows.
  l.connectTimeoutMs = 300;
  l.totalTimeoutMs = 400;
  // 64 * 1024 is 65536, the number that the "larger than 65536 bytes" cases look for in the error
  // text. Change them together.
  l.maxBytes = 64 * 1024;
  return l;
}

// What one Fetch saw. The seconds run from just before Get until the polling loop ends, so they
// include the waits between polls.
struct Fetched {
  HttpResult result;
  double seconds = 0;
};

// Polls as the frame loop does (every few milliseconds) until the completion ran.
Fetched Fetch(HttpTransfers& transfers, const std::string& url, HttpLimits limits = Quick(),
              const std::string& fileRoot = {}) {
  // Empty until the completion runs, so it is both the signal that stops the loop and the place
  // the result is kept.
  std::optional<HttpResult> got;
  const auto start = Clock::now();
  transfers.Get(HttpRequest{url, limits, fileRoot}, [&](const HttpResult& r) { got = r; });
  // The ten seconds are only a guard, far beyond the 400 ms of Quick. A completion that is lost
  // then gives a failed check instead of a test run that hangs.
  while (!got && Clock::now() - start < std::chrono::seconds(10)) {
    transfers.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // This has to be an EXPECT, because the ASSERT macros return without a value and cannot stand in
  // a function that returns Fetched. After a miss the caller gets a default HttpResult.
  EXPECT_TRUE(got) << "no completion for " << url;
  return {got.value_or(HttpResult{}), std::chrono::duration<double>(Clock::now() - start).count()};
}

// Two requests for one address share the same transfers. No Poll runs between the first Get and
// the check of called, so a completion run inside Get would be caught. Fetch then polls for both,
// and Pending can be zero only when the first has ended too.
TEST(HttpTransfers, AnAnswerArrivesThroughPollAndNeverBeforeGetReturns) {
  mtest::LoopbackHttpServer server;
  server.Set("/gameconfig.txt", Response::Body(200, "id\tiVersion\n1\t7\n"));
  HttpTransfers transfers;
  bool called = false;
  transfers.Get(HttpRequest{server.Url("/gameconfig.txt"), Quick(), {}},
                [&](const HttpResult&) { called = true; });
  EXPECT_FALSE(called);
  const Fetched f = Fetch(transfers, server.Url("/gameconfig.txt"));
  EXPECT_TRUE(f.result.ok) << f.result.error;
  EXPECT_EQ(f.result.status, 200);
  EXPECT_EQ(f.result.body, "id\tiVersion\n1\t7\n");
  EXPECT_EQ(transfers.Pending(), 0u);
}

// One way for a transfer to fail. errorHas is a part of the expected error, not the whole text, so
// the rest of the wording may change.
struct FailureCase {
  const char* name;
  mtest::LoopbackHttpServer::Response response;
  const char* errorHas;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class HttpFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailureTest, FailsQuicklyWithItsReason) {
  const FailureCase& c = GetParam();
  mtest::LoopbackHttpServer server;
  server.Set("/file", c.response);
  HttpTransfers transfers;
  const Fetched f = Fetch(transfers, server.Url("/file"));
  EXPECT_FALSE(f.result.ok);
  // A failure hands over no partial data, though the 404 answer has the body "no" and the bulk
  // answer without a length delivers bytes before it is cut.
  EXPECT_TRUE(f.result.body.empty());
  EXPECT_NE(f.result.error.find(c.errorHas), std::string::npos) << "error: " << f.result.error;
  // The limits end it, not the server: within the total timeout and a margin.
  EXPECT_LT(f.seconds, 2.0) << c.name;
}

// The stall of 5000 ms is far longer than the total limit of 400 ms, so the timeout must end it.
// "imed out" leaves out the first letter to match either capitalisation.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailureTest,
    ::testing::Values(FailureCase{"missing", Response::Body(404, "no"), "HTTP status 404"},
                      FailureCase{"stall", Response::Stall(5000), "imed out"},
                      // 100 MB announced: refused at the header. 100 MB with no length: cut at the cap.
                      FailureCase{"announced", Response::Bulk(100u << 20, true), "larger than 65536 bytes"},
                      FailureCase{"unannounced", Response::Bulk(100u << 20, false),
                                  "larger than 65536 bytes"},
                      FailureCase{"redirect to a file", Response::Redirect("file:///etc/passwd"),
                                  "\"file\" not supported"}),
    [](const auto& p) {
      // GoogleTest allows only letters, digits and underscores in these names, so "redirect to a
      // file" becomes "redirect_to_a_file".
      std::string n = p.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(HttpTransfers, AServerThatIsDownFailsAtOnce) {
  HttpTransfers transfers;
  const Fetched f =
      Fetch(transfers, "http://127.0.0.1:" + std::to_string(mtest::UnusedLoopbackPort()) + "/x");
  EXPECT_FALSE(f.result.ok);
  EXPECT_FALSE(f.result.error.empty());
  EXPECT_LT(f.seconds, 1.0);
}

// libcurl is opened with the first transfers; without it every transfer fails with the reason, at once,
// and nothing crashes. Run in a fresh process, where libcurl has not been opened yet.
TEST(HttpTransfers, WithoutLibcurlEveryTransferFailsWithTheReason) {
  // The threadsafe style starts the test binary again for the child. The fast style only forks,
  // and the child would inherit a libcurl that an earlier test had opened.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed checks in the child do not count in the parent, so the verdict travels as the exit
  // code. The inner lambda returns before std::exit, which would not run the destructors of its
  // locals.
  EXPECT_EXIT(
      {
        const bool ok = [] {
          // This must come before the first HttpTransfers, since that is what opens the library.
          eng::net::curl::UseFile("libmossgrove-no-such-curl.so.4");
          HttpTransfers transfers;
          const bool loaded = eng::net::curl::Load();
          const Fetched f = Fetch(transfers, "http://127.0.0.1:1/x");
          const bool said = f.result.error.find("no network library") != std::string::npos &&
                            f.result.error.find("libmossgrove-no-such-curl") != std::string::npos;
          return !loaded && !f.result.ok && said && f.seconds < 1.0;
        }();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(HttpTransfers, ARedirectToAnotherWebAddressIsFollowed) {
  mtest::LoopbackHttpServer server;
  server.Set("/old", Response::Redirect(server.Url("/new")));
  server.Set("/new", Response::Body(200, "moved"));
  HttpTransfers transfers;
  const Fetched f = Fetch(transfers, server.Url("/old"));
  EXPECT_TRUE(f.result.ok) << f.result.error;
  EXPECT_EQ(f.result.body, "moved");
}

TEST(HttpTransfers, ACancelledTransferNeverCompletes) {
  mtest::LoopbackHttpServer server;
  server.Set("/slow", Response::Stall(200));
  HttpTransfers transfers;
  bool called = false;
  const auto id =
      transfers.Get(HttpRequest{server.Url("/slow"), Quick(), {}}, [&](const HttpResult&) { called = true; });
  // One Poll comes first, so that Cancel meets a transfer that polling has already worked on.
  transfers.Poll();
  transfers.Cancel(id);
  // Fifty rounds of 5 ms poll for at least 250 ms, longer than the 200 ms stall, so a completion
  // that outlived the cancel has time to show itself.
  for (int i = 0; i < 50; ++i) {
    transfers.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(called);
  EXPECT_EQ(transfers.Pending(), 0u);
}

TEST(HttpTransfers, FilesAreFetchedOnlyInsideTheirFolder) {
  const auto dir = mtest::ScratchDir("http-files");
  std::filesystem::create_directories(dir / "web" / "en");
  std::ofstream(dir / "web" / "en" / "page.html") << "<p>hello</p>";
  std::ofstream(dir / "secret.txt") << "secret";
  HttpTransfers transfers;
  const std::string root = (dir / "web").string();
  const Fetched page = Fetch(transfers, "file://" + root + "/en/page.html", Quick(), root);
  EXPECT_TRUE(page.result.ok) << page.result.error;
  EXPECT_EQ(page.result.body, "<p>hello</p>");
  // All three addresses lead to the secret.txt that exists, so a missing file cannot explain the
  // failure. In the second, %2e%2e decodes to "..", which leaves en, and the plain ".." then
  // leaves web.
  for (const std::string& url :
       {"file://" + root + "/../secret.txt", "file://" + root + "/en/%2e%2e/../secret.txt",
        "file://" + (dir / "secret.txt").string()}) {
    const Fetched outside = Fetch(transfers, url, Quick(), root);
    EXPECT_FALSE(outside.result.ok) << url;
    EXPECT_NE(outside.result.error.find("refused"), std::string::npos) << outside.result.error;
  }
  // Without a folder no file address is fetched at all.
  EXPECT_FALSE(Fetch(transfers, "file://" + root + "/en/page.html").result.ok);
}

// allowed means that CheckAddress returns an empty string; otherwise the string it returns is the
// reason.
struct AddressCase {
  std::string url;
  bool allowed;
};

TEST(AddressPolicy, OnlyWebAddressesAndThePagesFolderPass) {
  const auto dir = mtest::ScratchDir("address-policy");
  std::filesystem::create_directories(dir / "web");
  const std::string root = (dir / "web").string();
  const std::string inside = "file://" + root + "/en/a.html";
  // The folder cases probe its edge: root itself is not a file inside it, and root + "-other"
  // shares its leading text but is a different folder. en/a.html is never created, so the policy
  // must judge the address without needing the file.
  const AddressCase cases[] = {
      {"https://example.org/page.html", true},
      {"http://127.0.0.1:8080/x?y=1", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"https://", false},
      {"https://user@evil.example/", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.org/file", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"example.org/page", false},
      {"", false},
      {inside, true},
      {"file://localhost" + root + "/a.html", true},
      {"file://otherhost" + root + "/a.html", false},
      {"file://" + root, false},
      {"file://" + root + "-other/a.html", false},
      {"file://" + root + "/%00.html", false},
      {"file://" + root + "/%zz.html", false},
      {"file:///etc/passwd", false},
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(eng::net::CheckAddress(c.url, root).empty(), c.allowed)
        << c.url << ": " << eng::net::CheckAddress(c.url, root);
  EXPECT_FALSE(eng::net::CheckAddress(inside, "").empty()) << "no folder, no files";
}

TEST(Base64, DecodesWhatWasEncodedAndNothingElse) {
  // Lengths 0 to 3 cover each form of padding: one byte leaves two "=", two leave one and three
  // leave none. The explicit length 3 keeps the leading zero byte, where a plain C string would
  // end.
  for (const std::string& text : std::vector<std::string>{"", "h", "ht", "htt", "https://example.org/?q=ä",
                                                          std::string("\0\xff\x10", 3)})
    EXPECT_EQ(eng::net::DecodeBase64(eng::net::EncodeBase64(text)), text);
  EXPECT_EQ(eng::net::EncodeBase64("https://a.b"), "aHR0cHM6Ly9hLmI=");
  // These are wrong lengths, padding in the wrong place or too much of it, characters outside the
  // alphabet, and two padded texts joined together.
  for (const char* bad : {"a", "abc", "ab=c", "a===", "ab!d", "ab\ncd", "====", "YQ==YQ=="})
    EXPECT_FALSE(eng::net::DecodeBase64(bad)) << bad;
  // 400 characters are a valid length and decode to 300 bytes, so only the cap of 100 can refuse
  // them.
  EXPECT_FALSE(eng::net::DecodeBase64(std::string(400, 'A'), 100)) << "over the cap";
}

}  // namespace
