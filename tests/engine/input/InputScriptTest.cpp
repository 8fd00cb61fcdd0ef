// Input scripts: reading the text format (recorded lines, hand-written verbs, bad lines), writing recorded
// lines that read back exactly, and the tape that plays a script into Input and records what Input took.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputTape.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using Type = InputEvent::Type;

namespace {

// A failed parse is recorded with the parser's message and yields an empty script, so the calling
// test goes on. Check the number of events before indexing when the text might not parse.
InputScript MustParse(const std::string& text) {
  std::string error;
  std::optional<InputScript> s = InputScript::Parse(text, "t.txt", error);
  EXPECT_TRUE(s.has_value()) << error;
  return s ? *s : InputScript{};
}

// One event to compare. x and y are in the script's 1080 x 1920 reference space, counted from the
// top left, not in surface pixels.
struct Expected {
  double time;
  Type type;
  double x, y;
};

// The size check guards the indexing below. ASSERT leaves only this helper, so after a mismatch
// the calling test still runs its next lines.
void ExpectEvents(const InputScript& s, const std::vector<Expected>& want) {
  ASSERT_EQ(s.events().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const ScriptedEvent& e = s.events()[i];
    EXPECT_NEAR(e.time, want[i].time, 1e-9) << "event " << i;
    EXPECT_EQ(e.event.type, want[i].type) << "event " << i;
    EXPECT_NEAR(e.at.x, want[i].x, 1e-9) << "event " << i;
    EXPECT_NEAR(e.at.y, want[i].y, 1e-9) << "event " << i;
  }
}

// One frame at 30 frames a second. Verbs that press and let go by themselves (tap, key) put the
// release this long after the press: a tap at 4.0 s lifts at about 4.033 s.
constexpr double kStep = 1.0 / 30.0;

TEST(InputScript, VerbsBecomeTheirEventsOverTime) {
  ExpectEvents(MustParse("at 4.0 s tap (540, 1700)"),
               {{4.0, Type::TouchDown, 540, 1700}, {4.0 + kStep, Type::TouchUp, 540, 1700}});
  // The unit is optional after the time and may touch the number, as in 0.5s. A hold lifts exactly
  // at its start plus its length, 1 + 0.5 = 1.5 s, with no extra frame.
  ExpectEvents(MustParse("at 1 hold (10, 20) for 0.5s"),
               {{1.0, Type::TouchDown, 10, 20}, {1.5, Type::TouchUp, 10, 20}});
  // 0.1 s is three frames: three moves along the line, the last at the end, and the lift a frame later.
  ExpectEvents(MustParse("at 2 s drag from (0, 0) to (300, 600) over 0.1 s"),
               {{2.0, Type::TouchDown, 0, 0},
                {2.0 + 0.1 / 3, Type::TouchMove, 100, 200},
                {2.0 + 0.2 / 3, Type::TouchMove, 200, 400},
                {2.1, Type::TouchMove, 300, 600},
                {2.1 + kStep, Type::TouchUp, 300, 600}});
  // The key name is matched without regard to this lower-case spelling: escape gives
  // KeyCode::Escape. Like a tap, the verb makes a press and a release one frame later.
  const InputScript key = MustParse("at 3 s key escape");
  ASSERT_EQ(key.events().size(), 2u);
  EXPECT_EQ(key.events()[0].event.type, Type::KeyDown);
  EXPECT_EQ(key.events()[0].event.key, KeyCode::Escape);
  EXPECT_EQ(key.events()[1].event.type, Type::KeyUp);
  EXPECT_NEAR(key.events()[1].time, 3 + kStep, 1e-9);
  // The finger id has to reach both events; a lift carrying another id would leave finger 3 down.
  const InputScript second = MustParse("at 0.5 s tap (1, 2) finger 3");
  EXPECT_EQ(second.events()[0].event.id, 3);
  EXPECT_EQ(second.events()[1].event.id, 3);
}

TEST(InputScript, RecordedLinesCommentsAndBlankLinesRead) {
  const InputScript s = MustParse(
      "# a run\n"
      "\n"
      "frame 12 at 0.4 s down 1 (540.5, 1700.25)   # the first finger\n"
      "frame 13 move 1 (541, 1699)\n"
      "at 0.5 up 1 (541, 1699)\r\n"
      "frame 20 at 0.7 s mouse-down 2 (1, 2)\n"
      "frame 21 at 0.7 s mouse-up 2 (1, 2)\n"
      "frame 22 at 0.7 s mouse-move (3, 4)\n"
      "frame 23 at 0.7 s wheel -1.5\n"
      "frame 24 at 0.7 s key-down 7\n"
      "frame 25 at 0.7 s key-up Alpha7\n"
      "frame 26 at 0.7 s cancel 0 (0, 0)\n"
      "frame 27 focus-lost");
  // Eleven event lines give eleven events: the comment and the blank line add none, and neither
  // the trailing comment on the first event nor the carriage return on the third breaks its line.
  ASSERT_EQ(s.events().size(), 11u);
  EXPECT_EQ(s.events()[0].frame, 12);
  EXPECT_DOUBLE_EQ(s.events()[0].time, 0.4);
  EXPECT_EQ(s.events()[0].event.id, 1);
  EXPECT_DOUBLE_EQ(s.events()[0].at.x, 540.5);
  // The position is kept as written, in reference units with y counted down; it becomes pixels
  // only through ToPixels, when a surface size is known.
  EXPECT_DOUBLE_EQ(s.events()[0].at.y, 1700.25);
  EXPECT_EQ(s.events()[0].line, 3);
  // -1 marks the part a line did not give, for the time here and for the frame below. A line needs
  // at least one of the two.
  EXPECT_EQ(s.events()[1].time, -1);   // a frame only
  EXPECT_EQ(s.events()[2].frame, -1);  // a time only
  EXPECT_EQ(s.events()[3].event.type, Type::MouseDown);
  // Mouse events carry the button in id, the field that holds the finger for touches.
  EXPECT_EQ(s.events()[3].event.id, 2);
  EXPECT_EQ(s.events()[5].event.type, Type::MouseMove);
  EXPECT_FLOAT_EQ(s.events()[6].event.wheel, -1.5f);
  // A bare digit is another spelling of the number key: 7 and Alpha7 give the same code.
  EXPECT_EQ(s.events()[7].event.key, KeyCode::Alpha7);
  EXPECT_EQ(s.events()[8].event.key, KeyCode::Alpha7);
  EXPECT_EQ(s.events()[9].event.type, Type::TouchCancel);
  EXPECT_EQ(s.events()[10].event.type, Type::FocusLost);
}

TEST(InputScript, ABadLineFailsTheWholeScriptNamingTheFileTheLineAndWhatWasExpected) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Each text in says is a part of the message, not all of it, so a case can check just the words
  // that matter to it.
  const Case cases[] = {
      {"tap (540, 1700)", "a line starts with 'at T s' or 'frame N'"},
      {"at x tap (1, 1)", "expected a time in seconds"},
      {"at -1 s tap (1, 1)", "expected a time in seconds (0 or more)"},
      {"at nan s tap (1, 1)", "expected a time in seconds"},
      {"frame 0 down 0 (1, 1)", "expected a frame number (1 or more)"},
      {"frame 2.5 down 0 (1, 1)", "expected a frame number"},
      {"at 1 s", "expected an event"},
      {"at 1 s jump (1, 1)", "'jump' is not an event"},
      {"at 1 s tap 540, 1700", "expected a position like (540, 1700) after 'tap'"},
      {"at 1 s tap (540 1700)", "expected a position"},
      {"at 1 s tap (540, inf)", "expected a position"},
      {"at 1 s tap (540, 1700) now", "unexpected 'now' after the event"},
      {"at 1 s tap (540, 1700) finger -1", "expected a finger id"},
      {"at 1 s drag (0, 0) (1, 1) over 1 s", "expected 'to (X, Y)'"},
      {"at 1 s drag (0, 0) to (1, 1)", "expected 'over D s'"},
      {"at 1 s drag (0, 0) to (1, 1) over 0 s", "expected 'over D s' (D more than 0)"},
      {"at 1 s hold (0, 0) for -2 s", "expected 'for D s'"},
      {"at 1 s key Hyper", "'Hyper' is not a key name"},
      {"at 1 s key", "expected a key name after 'key'"},
      {"frame 3 tap (1, 1)", "'tap' needs a time"},
      {"frame 3 down (1, 1)", "expected a finger id"},
      {"frame 3 mouse-down 3 (1, 1)", "expected a mouse button (0 left, 1 right, 2 middle)"},
      {"frame 3 wheel up", "expected a number of notches"},
      {"clock soon", "expected the device clock's start in seconds since 1970"},
      {"clock 5 at 1 s", "unexpected 'a' after the clock"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The bad line is always the third, after a good event and a comment and before another good
    // event. This shows that the comment is counted and that good lines around the bad one do not
    // save the script.
    const std::string text =
        std::string("at 0.5 s tap (1, 1)\n# fine so far\n") + c.line + "\nat 9 s tap (2, 2)\n";
    EXPECT_FALSE(InputScript::Parse(text, "run.txt", error).has_value()) << c.line;
    // rfind with start 0 can match only at the beginning, so this checks that the message opens
    // with the file and the line.
    EXPECT_EQ(error.rfind("run.txt:3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(InputScript, TheClockLineSetsWhereTheDeviceClockStartsOnce) {
  EXPECT_FALSE(MustParse("at 1 s tap (1, 1)").clock().has_value());
  // clock() is an optional, and an empty one never equals a value, so this also checks that the
  // line was found.
  EXPECT_EQ(MustParse("clock 1767225600\nat 1 s tap (1, 1)").clock(), std::time_t(1767225600));
  std::string error;
  // The error names the second clock line, the one that is refused, rather than the first.
  EXPECT_FALSE(InputScript::Parse("clock 1\nclock 2\n", "c.txt", error).has_value());
  EXPECT_EQ(error, "c.txt:2: a second 'clock' line (the device clock starts once)");
}

TEST(InputScript, AFileThatCannotBeReadIsAnError) {
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/run.txt", error).has_value());
  EXPECT_EQ(error, "/nonexistent/run.txt: cannot be read");
}

// The round trip is pixels to reference units to text, then back through Parse and ToPixels. It is
// compared exactly, since a replay that is off by a fraction of a pixel would not repeat the
// recorded run.
TEST(InputScript, RecordedLinesReadBackAsTheSameEventsAtTheSamePixels) {
  // Odd surfaces and fractional pixels: the reference position in the text brings back the same float.
  const Vec2 surfaces[] = {{540, 960}, {1080, 1920}, {721, 1283}};
  // All points lie inside the smallest surface, so each is also valid on the two larger ones.
  const Vec2 points[] = {{0, 0}, {123.456789f, 876.54321f}, {539.99f, 0.001f}, {17.25f, 959.5f}};
  for (Vec2 surface : surfaces) {
    for (Vec2 p : points) {
      InputEvent e;
      e.type = Type::TouchMove;
      e.id = 4;
      e.position = p;
      const std::string line = InputScript::FormatRecorded(77, 2.5666666666666664, e, surface);
      const InputScript s = MustParse(line);
      ASSERT_EQ(s.events().size(), 1u) << line;
      EXPECT_EQ(s.events()[0].frame, 77);
      // Exact equality on purpose: the text must carry enough digits to bring back the same
      // double, not just a near one.
      EXPECT_EQ(s.events()[0].time, 2.5666666666666664) << line;
      EXPECT_EQ(s.events()[0].event.id, 4);
      EXPECT_EQ(InputScript::ToPixels(s.events()[0].at, surface), p) << line;
    }
  }
  // The reference space's top left is the surface's top left.
  EXPECT_EQ(InputScript::ToPixels({0, 0}, {540, 960}), Vec2(0, 960));
  // The y axis turns over between the two spaces. Reference y counts down and pixel y counts up,
  // so the bottom right corner (1080, 1920) becomes (540, 0).
  EXPECT_EQ(InputScript::ToPixels({1080, 1920}, {540, 960}), Vec2(540, 0));
  // The surface is half the reference size: x is 540 / 2 = 270, and y is 960 - 1700 / 2 = 110.
  EXPECT_EQ(InputScript::ToPixels({540, 1700}, {540, 960}), Vec2(270, 110));
  InputEvent key;
  key.type = Type::KeyDown;
  key.key = KeyCode::LeftArrow;
  // A key event has no position, so none is written and the surface size leaves no trace in the
  // line.
  EXPECT_EQ(InputScript::FormatRecorded(3, 0.1, key, {540, 960}), "frame 3 at 0.1 s key-down LeftArrow");
  EXPECT_EQ(MustParse("frame 3 at 0.1 s key-down LeftArrow").events()[0].event.key, KeyCode::LeftArrow);
}

// The tape in the input stage of a frame loop on the simulated clock: frame N at N / 30 s.
class InputTapeTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRun(); }
  // Input and the engine keep their state outside the fixture, so it is cleared here or it would
  // reach the next test.
  void TearDown() override {
    Input::Reset();
    mtest::ResetEngine();
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is handed to Open.
  static std::string Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
    return p.string();
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// One frame: the tape plays what is due, then Input builds the frame.
  void Frame(InputTape& tape) {
    // Feed comes before Update so that events due now are part of this same frame; the other way
    // round they would show up one frame late. The stage holds a reference to the tape after this
    // returns, so run the loop only through Frame, which sets it anew.
    loop->SetInputStage([&tape] {
      tape.Feed();
      Input::Update();
    });
    loop->RunFrame();
  }
  // getline drops the line ends, and a newline at the very end of the text adds no empty last
  // line, so the size is the number of written lines.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  /// A new run: the engine, Input and the clock from the start.
  void NewRun() {
    mtest::ResetEngine();
    Input::Reset();
    // The loop is built on the clock, so the old loop goes before its clock is replaced.
    loop.reset();
    clock = std::make_unique<SimulatedClock>();
    loop = std::make_unique<FrameLoop>(*clock);
  }
  // Declared before the loop, and so destroyed after it.
  std::unique_ptr<SimulatedClock> clock;
  std::unique_ptr<FrameLoop> loop;
  std::filesystem::path dir = mtest::ScratchDir("input-tape");
};

// The third argument of Open chooses the mode. By frame, the first line plays in frame 3 although
// it says 9 s; by time, 9 s is frame 270, far beyond the four frames run here, so it stays
// pending.
TEST_F(InputTapeTest, ByFrameALineWithAFramePlaysInThatFrameWhateverItsTime) {
  const std::string script = Write(dir / "s.txt",
                                   "frame 3 at 9 s down 0 (540, 960)\n"
                                   "at 0.06 s down 1 (0, 1920)\n");
  for (bool byFrame : {true, false}) {
    NewRun();
    InputTape tape;
    ASSERT_TRUE(tape.Open(script, "", byFrame));
    std::vector<int> counts;
    for (int f = 1; f <= 4; ++f) {
      Frame(tape);
      counts.push_back(Input::touchCount());
    }
    // Finger 1 by its time (0.06 s: frame 2) either way; finger 0 in frame 3 by frame, never by time.
    EXPECT_EQ(counts, byFrame ? std::vector<int>({0, 1, 2, 2}) : std::vector<int>({0, 1, 1, 1}));
    EXPECT_EQ(tape.pending(), byFrame ? 0u : 1u);
    // GetTouch takes a place in the list, not a finger id. Finger 1 began first and is at 0;
    // finger 0 follows at 1.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 0));  // the bottom left of 540 x 960
    if (byFrame) {
      EXPECT_EQ(Input::GetTouch(1).position, Vec2(270, 480));
    }
  }
}

TEST_F(InputTapeTest, TheRecordHoldsWhatInputTookAndReplaysToTheSameRecord) {
  const auto first = dir / "first.txt";
  {
    // The block destroys the tape before the record is read back below.
    InputTape tape;
    ASSERT_TRUE(tape.Open("", first.string(), true));
    ScriptedInput finger;
    // A frame without events writes nothing, so the first recorded line belongs to frame 2.
    Frame(tape);
    finger.TouchDown(0, {100.5f, 200.25f});
    finger.KeyDown(KeyCode::Space);
    Frame(tape);
    finger.TouchMove(0, {101, 202});
    Frame(tape);
    // Lifted without a position: the record shows the finger's last one, (202, 1516).
    finger.TouchUp(0);
    finger.Scroll(2);
    Frame(tape);
  }
  const std::string recorded = Read(first);
  const std::vector<std::string> lines = Lines(recorded);
  ASSERT_EQ(lines.size(), 7u) << recorded;
  EXPECT_EQ(lines[0].rfind("# ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("clock ", 0), 0u);  // the system's time: nothing was replayed
  // The pixels (100.5, 200.25) on 540 x 960 become x = 100.5 * 2 = 201 and y = (960 - 200.25) * 2
  // = 1519.5. Frame 2 is at 2 / 30 s.
  EXPECT_EQ(lines[2], "frame 2 at 0.06666666666666667 s down 0 (201, 1519.5)");
  EXPECT_EQ(lines[3], "frame 2 at 0.06666666666666667 s key-down Space");
  EXPECT_EQ(lines[4], "frame 3 at 0.1 s move 0 (202, 1516)");
  // The seconds of frame 4 are not checked here; the comparison of the whole text after the replay
  // covers them.
  EXPECT_EQ(lines[5].substr(0, 8), "frame 4 ");
  EXPECT_NE(lines[5].find(" s up 0 (202, 1516)"), std::string::npos) << lines[5];
  EXPECT_NE(lines[6].find(" s wheel 2"), std::string::npos) << lines[6];

  // Played back while recording again: the second record is the first, line for line.
  NewRun();
  const auto second = dir / "second.txt";
  {
    InputTape tape;
    ASSERT_TRUE(tape.Open(first.string(), second.string(), true));
    // Four frames hold the recorded run and one more shows that nothing is left over.
    for (int f = 1; f <= 5; ++f) Frame(tape);
    EXPECT_EQ(tape.pending(), 0u);
  }
  // The whole text is compared, so the clock line must match too: a replay records the start it
  // read from the script, not the system's time.
  EXPECT_EQ(Read(second), recorded);
}

TEST_F(InputTapeTest, ABadScriptOrAnUnwritableRecordOpensNothing) {
  InputTape tape;
  // The first line is good, yet nothing of the script is kept: there is no replay and no event
  // pending.
  EXPECT_FALSE(tape.Open(Write(dir / "bad.txt", "at 1 s tap (1, 1)\nat 2 s tap\n"), "", true));
  EXPECT_FALSE(tape.replaying());
  EXPECT_EQ(tape.pending(), 0u);
  EXPECT_FALSE(tape.Open("", (dir / "no-such-folder" / "rec.txt").string(), true));
  EXPECT_FALSE(tape.recording());
  // Recording over the script being played (by another name too) would lose it: refused, script kept.
  const std::string script = Write(dir / "keep.txt", "at 1 s tap (1, 1)\n");
  EXPECT_FALSE(tape.Open(script, script, true));
  // The path differs as text but leads to the same file, so comparing the two strings would not be
  // enough.
  EXPECT_FALSE(tape.Open(script, (dir / "." / "keep.txt").string(), true));
  EXPECT_FALSE(tape.recording());
  // Opening a file for writing empties it, so the refusal has to come before the record is opened.
  EXPECT_EQ(Read(dir / "keep.txt"), "at 1 s tap (1, 1)\n");
}

TEST_F(InputTapeTest, WhileReplayingTheDevicesAreIgnored) {
  InputTape tape;
  // A script with only a comment is valid and starts a replay without events, so any press seen
  // below could come only from the device.
  ASSERT_TRUE(tape.Open(Write(dir / "empty.txt", "# nothing\n"), "", true));
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  Input::HandleSdlEvent(ev);
  Frame(tape);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTapeTest, AReplayWithoutAClockLineStartsTheDeviceClockOnTheFixedDate) {
  InputTape tape;
  ASSERT_TRUE(tape.Open(Write(dir / "noclock.txt", "at 1 s tap (1, 1)\n"), "", true));
  EXPECT_EQ(tape.deviceClockStart(), InputTape::kDefaultClockStart);
  // Opening the same tape again takes the new script's clock: 86400 is one day after the start of
  // 1970. The value is there straight after Open, before any frame runs.
  ASSERT_TRUE(tape.Open(Write(dir / "clock.txt", "clock 86400\nat 1 s tap (1, 1)\n"), "", true));
  EXPECT_EQ(tape.deviceClockStart(), 86400);
}

}  // namespace
