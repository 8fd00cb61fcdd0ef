// --replay and --record on the real program and the real built content. The input of a run that clears
// course 11 (the checker's first route put down by touches, then Finish) is recorded in process through the
// game's own recorder, the way `--record` writes it; the program started straight into course 11 plays it
// back headless: the clear screen opens and the saved record has one more apple. Two replays of one file
// give the same log (time stamps aside), the same analytics and the same saved record; a replay recorded
// takes in exactly the script's events, and that record replays to the same run; the same play written by
// hand in verbs clears the course too. A recorded clear of course 51 through a warp pair replays to the
// clear as well.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/core/DeviceClock.h"
#include "engine/input/InputTape.h"
#include "engine/time/Application.h"
#include "game/app/CQuickCourse.h"
#include "game/screens/game/CClearVM.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;
namespace fs = std::filesystem;

namespace {

// The recorded play starts at this game time, well after the quick way in has reached Puzzle.
constexpr double kPlayFrom = 10.0;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Recording {
  fs::path script;
  double clearAt = 0;  // game time the clear screen opened in process
  std::string error;
};

bool ClearShown() {
  CClearVM* clear = GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear);
  return clear && clear->IsOpen();
}

// Plays a course in process as `--course ID` does, along a placement, with the game's recorder writing every
// input event.
Recording RecordCourse(uint32_t course, const std::vector<gamerun::Piece>& route) {
  Recording r;
  if (route.empty()) {
    r.error = "the checker found no route of course " + std::to_string(course);
    return r;
  }
  const fs::path dir = mtest::ScratchDir("e2e-replay-record");
  r.script = dir / ("course" + std::to_string(course) + ".txt");
  {
    GameSceneRun run(dir / "prefs", {});
    // As the program starts: capped at 30 from the first frame, so the frames fall at the program's game
    // times.
    eng::Application::SetTargetFrameRate(eng::Application::kDefaultFrameRate);
    CQuickCourse::Request(course);
    eng::InputTape tape;
    if (!tape.Open("", r.script.string(), true)) {
      r.error = "the recorder did not open";
      return r;
    }
    eng::DeviceClock::StartAt(tape.deviceClockStart());  // as the program does on the simulated clock
    CSplashScreen::LoadFirstScene();
    if (!run.Until([] { return GameSceneRun::InPuzzle() && GameSceneRun::TrayReady(); }, 3000))
      r.error = "course " + std::to_string(course) + " did not reach Puzzle";
    else if (eng::Time::time() >= kPlayFrom)
      r.error = "Puzzle came later than the recorded play begins";
    if (r.error.empty()) {
      run.Wait(kPlayFrom - eng::Time::time());
      r.error = run.Place(route);
    }
    if (r.error.empty() && !run.PressFinish()) r.error = "Finish could not be pressed";
    if (r.error.empty() && !run.Until(ClearShown, 900)) r.error = "the clear screen did not open in process";
    r.clearAt = eng::Time::time();
  }
  CQuickCourse::Reset();
  eng::DeviceClock::UseSystem();
  return r;
}

const Recording& Course11() {
  static const Recording r = RecordCourse(11, gamerun::FirstRoute(11));
  return r;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One headless run of the program into course 11, on a fresh preference folder.
struct GameRun {
  int status = -1;
  std::string log;        // time stamps taken off
  std::string analytics;  // the wall-clock "time" of each event taken off
  std::string prefs;      // the saved preference file, byte for byte
  int apples = -1;        // the saved record's Apple
};

GameRun RunGame(const fs::path& prefDir, double seconds, const std::vector<std::string>& extra,
                uint32_t course = 11) {
  fs::remove_all(prefDir);
  fs::create_directories(prefDir);
  std::ostringstream secs;
  secs << seconds;
  std::string cmd = Quote(MOSSGROVE_GAME_EXE) + " --headless -q --lang en --course " +
                    std::to_string(course) + " --seconds " + secs.str() + " --pref-dir " +
                    Quote(prefDir.string());
  for (const std::string& a : extra) cmd += " " + Quote(a);
  cmd += " >/dev/null 2>&1";
  GameRun out;
  const int rc = std::system(cmd.c_str());
  out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  // "2026-12-25 19:05:04 [info] ..." → "[info] ..."
  out.log = std::regex_replace(ReadFile(prefDir / "mossgrove.log"),
                               std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )", std::regex::multiline), "");
  out.analytics = std::regex_replace(ReadFile(prefDir / "analytics.jsonl"), std::regex(R"("time":"[^"]*")"),
                                     "\"time\":\"\"");
  out.prefs = ReadFile(prefDir / "preferences.json");
  try {
    const auto store = nlohmann::json::parse(out.prefs);
    const auto& record = store.at("values").at("com.brightfold.mossgrove.PLAYER_DATA");
    const auto data = nlohmann::json::parse(record.at("string").get<std::string>());
    out.apples = data.at("Apple").get<int>();
  } catch (const std::exception&) {
    out.apples = -1;
  }
  return out;
}

bool Has(const std::string& log, const std::string& line) {
  return log.find(line) != std::string::npos;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Course11().error, "");
    seconds = Course11().clearAt + 2.0;
  }
  fs::path dir = mtest::ScratchDir("e2e-replay");
  double seconds = 0;
};

// The recording written again the way a person would: taps and straight drags as the verbs, anything else
// (a turn rests before it moves) as single events, every line by its time alone, rounded to a millisecond
// inside its frame, positions to a tenth.
std::string AsVerbs(const eng::InputScript& recorded, int& verbs) {
  using Type = eng::InputEvent::Type;
  const auto& ev = recorded.events();
  auto at = [](double t) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << t - 0.015 << " s";  // a frame lasts 1/30 s: still that frame
    return s.str();
  };
  auto pos = [](const eng::ReferencePoint& p) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "(" << p.x << ", " << p.y << ")";
    return s.str();
  };
  std::ostringstream out;
  out << "# Course 11 by hand: the checker's first route, then Finish\n";
  out << "clock " << recorded.clock().value_or(0) << "\n";
  verbs = 0;
  for (size_t i = 0; i < ev.size();) {
    size_t end = i + 1;
    while (end < ev.size() && ev[end - 1].event.type != Type::TouchUp) ++end;
    const bool consecutive = [&] {
      for (size_t k = i + 1; k < end; ++k)
        if (ev[k].frame != ev[k - 1].frame + 1) return false;
      return true;
    }();
    const size_t n = end - i;
    if (ev[i].event.type == Type::TouchDown && consecutive && n == 2) {
      out << "at " << at(ev[i].time) << " tap " << pos(ev[i].at) << "\n";
      ++verbs;
    } else if (ev[i].event.type == Type::TouchDown && consecutive && n > 2) {
      std::ostringstream over;
      over << std::setprecision(6) << static_cast<double>(n - 2) / 30.0;
      out << "at " << at(ev[i].time) << " drag from " << pos(ev[i].at) << " to " << pos(ev[end - 2].at)
          << " over " << over.str() << " s\n";
      ++verbs;
    } else {
      for (size_t k = i; k < end; ++k) {
        const char* word = ev[k].event.type == Type::TouchDown ? "down"
                           : ev[k].event.type == Type::TouchUp ? "up"
                                                               : "move";
        out << "at " << at(ev[k].time) << " " << word << " 0 " << pos(ev[k].at) << "\n";
      }
    }
    i = end;
  }
  return out.str();
}

TEST_F(Replay, TheRecordedCourseReplayedOpensTheClearScreenAndSavesOneMoreApple) {
  const GameRun without = RunGame(dir / "prefs", seconds, {});
  ASSERT_EQ(without.status, 0) << without.log;
  EXPECT_FALSE(Has(without.log, "Battle: Glow -> Clear")) << without.log;
  const int before = without.apples;

  const GameRun replay = RunGame(dir / "prefs", seconds, {"--replay", Course11().script.string()});
  ASSERT_EQ(replay.status, 0) << replay.log;
  EXPECT_TRUE(Has(replay.log, "Replay: " + Course11().script.string())) << replay.log;
  EXPECT_TRUE(Has(replay.log, "Battle: Glow -> Clear")) << replay.log;
  EXPECT_EQ(replay.apples, before + 1) << replay.prefs;
}

TEST_F(Replay, TwoReplaysOfOneFileGiveTheSameLogAnalyticsAndSavedRecord) {
  const GameRun first = RunGame(dir / "prefs", seconds, {"--replay", Course11().script.string()});
  ASSERT_EQ(first.status, 0) << first.log;
  ASSERT_TRUE(Has(first.log, "Battle: Glow -> Clear")) << first.log;
  for (int again = 0; again < 2; ++again) {
    const GameRun next = RunGame(dir / "prefs", seconds, {"--replay", Course11().script.string()});
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.log, first.log);
    EXPECT_EQ(next.analytics, first.analytics);
    EXPECT_EQ(next.prefs, first.prefs);
  }
}

TEST_F(Replay, ARecordedRunReplaysToTheSameRunAndRecordsTheSameScriptAgain) {
  // A run recorded while it replays takes in exactly the events of the script: the same lines, byte for byte.
  const fs::path first = dir / "first.txt";
  const GameRun recorded =
      RunGame(dir / "prefs", seconds, {"--replay", Course11().script.string(), "--record", first.string()});
  ASSERT_EQ(recorded.status, 0) << recorded.log;
  ASSERT_TRUE(Has(recorded.log, "Battle: Glow -> Clear")) << recorded.log;
  EXPECT_EQ(ReadFile(first), ReadFile(Course11().script));

  // That record replayed (and recorded again): the same run, and the same record byte for byte.
  const fs::path second = dir / "second.txt";
  const GameRun replayed =
      RunGame(dir / "prefs", seconds, {"--replay", first.string(), "--record", second.string()});
  ASSERT_EQ(replayed.status, 0) << replayed.log;
  // The same but for the lines that name the files played and recorded.
  const std::regex files(R"(^\[info\] (Replay|Record): .*\n)", std::regex::multiline);
  EXPECT_EQ(std::regex_replace(replayed.log, files, ""), std::regex_replace(recorded.log, files, ""));
  EXPECT_EQ(replayed.analytics, recorded.analytics);
  EXPECT_EQ(replayed.prefs, recorded.prefs);
  EXPECT_EQ(replayed.apples, 1);
  EXPECT_EQ(ReadFile(second), ReadFile(first));
}

TEST_F(Replay, TheSameRunWrittenByHandInVerbsClearsTheCourseToo) {
  std::string error;
  const std::optional<eng::InputScript> recorded = eng::InputScript::Load(Course11().script.string(), error);
  ASSERT_TRUE(recorded) << error;
  int verbs = 0;
  const std::string text = AsVerbs(*recorded, verbs);
  EXPECT_GE(verbs, 10) << text;  // five drags from the tray, the taps that select and let go, Finish
  const fs::path hand = dir / "by-hand.txt";
  std::ofstream(hand) << text;

  const GameRun run = RunGame(dir / "prefs", seconds, {"--replay", hand.string()});
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(Has(run.log, "Battle: Glow -> Clear")) << run.log << "\n" << text;
  EXPECT_EQ(run.apples, 1);
}

// Course 51 by a recorded script on the real program: the ball goes into a warp entrance, comes out of its
// exit on the other island and takes the apple.
TEST(ReplayWarp, ACourseClearedThroughAWarpPairReplaysToTheClear) {
  std::vector<gamerun::Piece> warpRoute;
  for (const auto& r : gamerun::Routes(51)) {
    const bool warps = std::any_of(r.placement.begin(), r.placement.end(), [&](const auto& p) {
      return p.kind == "WarpIn" && p.node != r.nodes.back();
    });
    if (warps) {
      warpRoute = gamerun::Placement(r);
      break;
    }
  }
  ASSERT_FALSE(warpRoute.empty()) << "course 51 has no route through a warp";
  const Recording rec = RecordCourse(51, warpRoute);
  ASSERT_EQ(rec.error, "");
  const fs::path dir = mtest::ScratchDir("e2e-replay-warp");
  const GameRun run = RunGame(dir / "prefs", rec.clearAt + 2.0, {"--replay", rec.script.string()}, 51);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(Has(run.log, "Battle: Glow -> Clear")) << run.log;
  EXPECT_FALSE(Has(run.log, " -> Explosion")) << run.log;
  EXPECT_EQ(run.apples, 1);
}

}  // namespace
