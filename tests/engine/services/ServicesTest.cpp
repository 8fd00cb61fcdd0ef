// Device services: the JSON-lines analytics file and the AR tracking services chosen by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/SimArTracking.h"
#include "tests/support/TestSupport.h"

using namespace eng::services;

namespace {

// Reads in binary so that no line ending is translated; a file that cannot be opened gives an
// empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(JsonLinesAnalyticsTest, EachEventIsOneLineWithItsTimeAndExactNameAppendedAcrossRuns) {
  auto dir = mtest::ScratchDir("analytics");
  auto file = dir / JsonLinesAnalytics::kFileName;
  // The two names hold what a writer could easily alter: a leading space, multi-byte characters,
  // and a quote and a backslash that JSON has to escape. Parsing the line must give back the same
  // bytes.
  const std::string spaced = " H_2_5_\xe3\x82\xb3\xe3\x83\xbc\xe3\x82\xb9";  // " H_2_5_コース"
  const std::string wide = "H_4_4_2_\xef\xbd\x90_\"02\"\\";                  // full-width p, quote, backslash
  {
    // The scope ends the first instance before another is made on the same path, as two runs of
    // the program would.
    JsonLinesAnalytics a(file);
    EXPECT_EQ(a.CheckDependencies(), DependencyStatus::Available);
    a.LogEvent(spaced);
    a.LogEvent(wide);
  }
  JsonLinesAnalytics again(file);  // a second run appends
  again.LogEvent("P_1");
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], spaced);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], wide);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "P_1");
  // The name is written as UTF-8 text, not as \u escapes; the time is UTC with milliseconds.
  EXPECT_NE(lines[0].find("\xe3\x82\xb3"), std::string::npos);
  std::string time = first["time"];
  // The form YYYY-MM-DDTHH:MM:SS.mmmZ has 10 characters of date, the T at index 10, 12 of time and
  // the Z: 24 in all.
  ASSERT_EQ(time.size(), 24u);
  EXPECT_EQ(time[10], 'T');
  EXPECT_EQ(time.back(), 'Z');
  // rfind from position 0 can match only at the start of the line, so this checks on the raw text
  // that the time is the first key, which parsing would not show.
  EXPECT_EQ(lines[0].rfind("{\"time\":", 0), 0u);
}

TEST(JsonLinesAnalyticsTest, AMissingFolderIsMadeByTheFixAndCollectionOffDropsEvents) {
  // Two folder levels are missing, so the fix has to create the whole path and not just the last
  // folder.
  auto dir = mtest::ScratchDir("analytics-missing") / "not" / "yet";
  JsonLinesAnalytics a(dir / JsonLinesAnalytics::kFileName);
  EXPECT_EQ(a.CheckDependencies(), DependencyStatus::UnavailableMissing);
  // Starts as a status that is not expected, so the check below fails unless the callback has run
  // by the time FixDependenciesAsync returns.
  DependencyStatus after = DependencyStatus::UnavailableOther;
  a.FixDependenciesAsync([&](DependencyStatus s) { after = s; });
  EXPECT_EQ(after, DependencyStatus::Available);
  a.SetAnalyticsCollectionEnabled(false);
  // An event logged while collection is off is dropped, not held back: turning collection on again
  // leaves one line in the file.
  a.LogEvent("dropped");
  a.SetAnalyticsCollectionEnabled(true);
  a.LogEvent("kept");
  auto lines = Lines(a.file());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

TEST(JsonLinesAnalyticsTest, AnUnwritableFileCostsTheEventNotTheGame) {
  auto dir = mtest::ScratchDir("analytics-dir");
  JsonLinesAnalytics a(dir);  // a folder where the file should be
  // The failed write does not reach the caller as an exception; it shows only in the failedWrites
  // count.
  a.LogEvent("lost");
  EXPECT_EQ(a.failedWrites(), 1);
}

TEST(ArTrackingServiceTest, TheNamesGiveADeviceWithoutArAndOneWithIt) {
  struct Case {
    const char* name;
    ArAvailability answer;
    bool tracks;
  };
  for (const Case& c : {Case{"none", ArAvailability::UnsupportedDeviceNotCapable, false},
                        Case{"sim", ArAvailability::SupportedInstalled, true}}) {
    auto s = ArTrackingService::Create(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    // The answer must come exactly once and before CheckAvailability returns, since nothing here
    // waits for it.
    int answers = 0;
    ArAvailability got = ArAvailability::UnknownError;
    s->CheckAvailability([&](ArAvailability a) {
      ++answers;
      got = a;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, c.answer) << c.name;
    // The session is started before the pose is asked for; a service that cannot track refuses
    // both.
    EXPECT_EQ(s->StartSession(), c.tracks) << c.name;
    eng::Vec3 p;
    eng::Quat q;
    EXPECT_EQ(s->GetCameraPose(p, q), c.tracks) << c.name;
    // Stopping is also called on the service whose session did not start, and afterwards neither
    // one gives a pose.
    s->StopSession();
    EXPECT_FALSE(s->GetCameraPose(p, q));
  }
  // An unknown name gives null and not a default service, so callers have to check the result.
  EXPECT_EQ(ArTrackingService::Create("arcore"), nullptr);
}

TEST(ArTrackingServiceTest, ASimulatedDeviceCanGiveEveryOtherAnswerAndNeverTracksThen) {
  SimArTracking sim;
  sim.SetAvailabilityAnswer(ArAvailability::SupportedNotInstalled);
  // Starts as a different answer from the one set above, so a callback that did not run would be
  // noticed.
  ArAvailability got = ArAvailability::SupportedInstalled;
  sim.CheckAvailability([&](ArAvailability a) { got = a; });
  EXPECT_EQ(got, ArAvailability::SupportedNotInstalled);
  EXPECT_FALSE(sim.StartSession());
  sim.RequestInstall();
  EXPECT_EQ(sim.installRequests(), 1);
}

}  // namespace

// An analytics file that is a symbolic link is replaced by a file of its own: events never go to the
// link's target.
TEST(JsonLinesAnalyticsTest, AnAnalyticsFileThatIsALinkIsReplacedByAFile) {
  auto dir = mtest::ScratchDir("analytics-link");
  const auto target = dir / "elsewhere.txt", file = dir / JsonLinesAnalytics::kFileName;
  { std::ofstream(target) << "not the game's\n"; }
  // The target already holds text when the link is made, so an event written through the link
  // would change that text and be seen below.
  std::filesystem::create_symlink(target, file);
  // Made before the analytics object, so the message is captured whether it is logged on
  // construction or on the first event.
  eng::LogCapture log;
  JsonLinesAnalytics a(file);
  a.LogEvent("first");
  a.LogEvent("second");
  EXPECT_EQ(a.failedWrites(), 0);
  std::ifstream t(target);
  std::stringstream kept;
  kept << t.rdbuf();
  EXPECT_EQ(kept.str(), "not the game's\n");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  std::ifstream in(file);
  std::string line;
  std::vector<std::string> events;
  while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line)["event"]);
  // Both events are in the new file, so the second was appended and did not replace the file
  // again.
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
  // One message for two events: after the replacement the path is an ordinary file and there is
  // nothing more to report.
  EXPECT_EQ(log.Count("was a symbolic link; it is replaced by a file"), 1);
}
