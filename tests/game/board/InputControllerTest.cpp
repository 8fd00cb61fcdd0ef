// The gesture recognisers of CInputController, fed tables of scripted input frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/board/CInputController.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using mossgrove::CInputController;
using mossgrove::stTwoFinger;

namespace {

constexpr float kDt = 0.05f;

// One touch of a scripted frame. `ui` puts the finger over the user interface in that frame.
struct T {
  int id;
  float x, y, dx, dy;
  TouchPhase phase;
  bool ui = false;
};

// One scripted frame and what the recognisers must raise in it, in order.
struct Row {
  std::vector<T> touches;
  std::vector<std::string> expected;
  bool locked = false;
};

std::string Fmt(const char* name, float x, float y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s(%g,%g)", name, x, y);
  return buf;
}

// Subscribes to every stream and writes what arrives as short strings.
class Recorder {
 public:
  explicit Recorder(CInputController& c) {
    c.OnMouseDownAsObservable().Subscribe([this](const Vec3& p) { Add("down", p); }, group);
    c.OnMouseMoveAsObservable().Subscribe([this](const Vec3& p) { Add("move", p); }, group);
    c.OnMouseStationaryAsObservable().Subscribe([this](const Vec3& p) { Add("stay", p); }, group);
    c.OnMouseUpAsObservable().Subscribe([this](const Vec3& p) { Add("up", p); }, group);
    c.On2MouseDownAsObservable().Subscribe([this](const stTwoFinger& f) { Add2("2down", f); }, group);
    c.On2MouseMoveAsObservable().Subscribe([this](const stTwoFinger& f) { Add2("2move", f); }, group);
    c.On2MouseUpAsObservable().Subscribe([this](const stTwoFinger& f) { Add2("2up", f); }, group);
    c.OnPinchZoom().Subscribe(
        [this](const float& v) { events.push_back(v > 0   ? "pinch+"
                                                  : v < 0 ? "pinch-"
                                                          : "pinch0"); }, group);
    c.OnSwipeBy2Finger().Subscribe([this](const Vec3& p) { Add("swipe", p); }, group);
  }
  void Add(const char* n, const Vec3& p) {
    EXPECT_EQ(p.z, 0.0f);
    events.push_back(Fmt(n, p.x, p.y));
  }
  void Add2(const char* n, const stTwoFinger& f) { events.push_back(Fmt(n, f.pos1.x, f.pos2.x)); }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  DisposableGroup group;
};

class InputControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  void Play(const std::vector<Row>& rows) {
    Recorder rec(controller);
    int n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE("frame " + std::to_string(n++));
      InputFrame f;
      f.deltaTime = kDt;
      std::set<int> overUi;
      for (const T& t : row.touches) {
        f.touches.push_back(Touch{t.id, {t.x, t.y}, {t.dx, t.dy}, t.phase});
        if (t.ui) overUi.insert(t.id);
      }
      Input::SetPointerOverUiQuery([overUi](int id) { return overUi.count(id) > 0; });
      if (row.locked)
        controller.Lock();
      else
        controller.UnLock();
      controller.RunTouchRecognisers(f);
      EXPECT_EQ(rec.Take(), row.expected);
    }
  }

  mtest::Sim sim;
  CInputController controller;
};

using P = TouchPhase;

TEST_F(InputControllerTest, OneFingerPhasesPickTheEvent) {
  Play({
      {{{0, 10, 20, 0, 0, P::Began}}, {"down(10,20)"}},
      {{{0, 10, 20, 0, 0, P::Stationary}}, {"stay(10,20)"}},
      {{{0, 10, 20, 0, 0, P::Stationary}}, {"stay(10,20)"}},  // a resting finger, every frame
      {{{0, 14, 20, 4, 0, P::Moved}}, {"move(14,20)"}},
      {{{0, 14, 20, 0, 0, P::Ended}}, {"up(14,20)"}},
      {{{1, 5, 5, 0, 0, P::Began}}, {"down(5,5)"}},
      {{{1, 5, 5, 0, 0, P::Canceled}}, {}},
  });
}

TEST_F(InputControllerTest, TouchBegunOnTheUiAndLiftedOverTheBoardRaisesUpWithoutDown) {
  Play({
      {{{0, 100, 50, 0, 0, P::Began, true}}, {}},
      {{{0, 100, 80, 0, 30, P::Moved, true}}, {}},
      {{{0, 100, 300, 0, 220, P::Moved}}, {"move(100,300)"}},
      {{{0, 100, 300, 0, 0, P::Ended}}, {"up(100,300)"}},
  });
}

TEST_F(InputControllerTest, WithTheUiCheckOffTouchesOverTheUiPass) {
  controller.SetCheckOverUI(false);
  Play({{{{0, 1, 2, 0, 0, P::Began, true}}, {"down(1,2)"}}});
  EXPECT_FALSE(controller.IsMouseOverUI(0));
}

TEST_F(InputControllerTest, TwoFingersRaiseTheirEventsWithPinchAndSwipe) {
  Play({
      // Both land together: two-finger down; nothing moved, so pinch and swipe are zero.
      {{{0, 100, 100, 0, 0, P::Began}, {1, 300, 100, 0, 0, P::Began}},
       {"2down(100,300)", "pinch0", "swipe(0,0)"}},
      // Spreading: negative pinch. The midpoint moves by the mean of the two movements.
      {{{0, 90, 100, -10, 0, P::Moved}, {1, 330, 104, 30, 4, P::Moved}},
       {"2move(90,330)", "pinch-", "swipe(10,2)"}},
      // Closing: positive pinch.
      {{{0, 120, 100, 30, 0, P::Moved}, {1, 310, 104, -20, 0, P::Moved}},
       {"2move(120,310)", "pinch+", "swipe(5,0)"}},
      // Only the second finger moves: the first touch's phase decides, so no two-finger event.
      {{{0, 120, 100, 0, 0, P::Stationary}, {1, 300, 104, -10, 0, P::Moved}}, {"pinch+", "swipe(-5,0)"}},
      {{{0, 120, 100, 0, 0, P::Ended}, {1, 300, 104, 0, 0, P::Stationary}},
       {"2up(120,300)", "pinch0", "swipe(0,0)"}},
  });
}

TEST_F(InputControllerTest, PinchValueIsTheDistanceChangeTimesTheFrameTime) {
  float got = 0;
  DisposableGroup g;
  controller.OnPinchZoom().Subscribe([&](const float& v) { got = v; }, g);
  InputFrame f;
  f.deltaTime = kDt;
  f.touches = {Touch{0, {0, 0}, {0, 0}, P::Moved}, Touch{1, {50, 0}, {-10, 0}, P::Moved}};  // 60 → 50 apart
  controller.RunTouchRecognisers(f);
  EXPECT_FLOAT_EQ(got, 10.0f * kDt);
}

TEST_F(InputControllerTest, SecondFingerLandingLateStartsTheTwoFingerStreamWithMoves) {
  Play({
      {{{0, 100, 100, 0, 0, P::Began}}, {"down(100,100)"}},
      {{{0, 100, 100, 0, 0, P::Stationary}, {1, 200, 100, 0, 0, P::Began}}, {"pinch0", "swipe(0,0)"}},
      {{{0, 110, 100, 10, 0, P::Moved}, {1, 200, 100, 0, 0, P::Stationary}},
       {"2move(110,200)", "pinch+", "swipe(5,0)"}},
  });
}

TEST_F(InputControllerTest, AThirdFingerStopsAllEvents) {
  Play({
      {{{0, 1, 1, 0, 0, P::Began}, {1, 2, 2, 0, 0, P::Began}, {2, 3, 3, 0, 0, P::Began}}, {}},
      {{{0, 5, 1, 4, 0, P::Moved}, {1, 9, 2, 7, 0, P::Moved}, {2, 3, 9, 0, 6, P::Moved}}, {}},
      {{{0, 5, 1, 0, 0, P::Ended}, {1, 9, 2, 0, 0, P::Ended}, {2, 3, 9, 0, 0, P::Ended}}, {}},
  });
}

TEST_F(InputControllerTest, LockedStopsOneAndTwoFingerEventsButNotPinchAndSwipe) {
  Play({
      {{{0, 10, 10, 0, 0, P::Began}}, {}, true},
      {{{0, 12, 10, 2, 0, P::Moved}}, {}, true},
      {{{0, 12, 10, 0, 0, P::Moved}, {1, 40, 10, 0, 0, P::Began}}, {"pinch0", "swipe(0,0)"}, true},
      {{{0, 10, 10, -2, 0, P::Moved}, {1, 44, 10, 4, 0, P::Moved}}, {"pinch-", "swipe(1,0)"}, true},
      // Over the UI too: pinch and swipe do not ask where the fingers are.
      {{{0, 12, 10, 2, 0, P::Moved, true}, {1, 40, 10, -4, 0, P::Moved, true}}, {"pinch+", "swipe(-1,0)"}},
      // Unlocked and off the UI again: the two-finger move comes back.
      {{{0, 14, 10, 2, 0, P::Moved}, {1, 40, 10, 0, 0, P::Stationary}},
       {"2move(14,40)", "pinch+", "swipe(1,0)"}},
  });
}

TEST_F(InputControllerTest, FirstTouchOverTheUiStopsTwoFingerEventsOnly) {
  Play({
      {{{0, 10, 10, 0, 0, P::Began, true}, {1, 40, 10, 0, 0, P::Began}}, {"pinch0", "swipe(0,0)"}},
      {{{0, 10, 10, 0, 0, P::Moved}, {1, 40, 10, 0, 0, P::Moved, true}},
       {"2move(10,40)", "pinch0", "swipe(0,0)"}},
  });
}

// The mouse recogniser, frame by frame. `buttons` letters: P left pressed this frame, H left held,
// R left released this frame, p right pressed, h right held.
struct MouseRow {
  Vec2 pos;
  const char* buttons;
  float scroll;
  bool ui;
  bool locked;
  std::vector<std::string> expected;
};

class MouseRecogniserTest : public InputControllerTest {
 protected:
  void PlayMouse(const std::vector<MouseRow>& rows) {
    Recorder rec(controller);
    int n = 0;
    for (const MouseRow& r : rows) {
      SCOPED_TRACE("frame " + std::to_string(n++));
      const std::string b = r.buttons;
      auto has = [&b](char c) { return b.find(c) != std::string::npos; };
      InputFrame f;
      f.deltaTime = kDt;
      f.mouse.position = r.pos;
      f.mouse.pressed = {has('P'), has('p'), false};
      f.mouse.held = {has('H'), has('h'), false};
      f.mouse.released = {has('R'), false, false};
      f.mouse.scroll = r.scroll;
      const bool ui = r.ui;
      Input::SetPointerOverUiQuery([ui](int id) { return ui && id == Input::kMousePointerId; });
      if (r.locked)
        controller.Lock();
      else
        controller.UnLock();
      controller.RunMouseRecogniser(f);
      EXPECT_EQ(rec.Take(), r.expected);
    }
    controller.UnLock();
  }
};

TEST_F(MouseRecogniserTest, PressDragRelease) {
  PlayMouse({
      {{10, 20}, "PH", 0, false, false, {"down(10,20)", "stay(10,20)", "move(10,20)"}},
      {{15, 25}, "H", 0, false, false, {"stay(15,25)", "move(15,25)"}},
      {{16, 25}, "R", 0, false, false, {"up(16,25)"}},
      {{30, 30}, "", 0, false, false, {}},
  });
}

TEST_F(MouseRecogniserTest, PressOverTheUiGivesNoDownAndLockStopsAllButTheUp) {
  PlayMouse({
      {{10, 20}, "PH", 0, true, false, {}},
      {{10, 200}, "H", 0, false, false, {"stay(10,200)"}},  // held off the UI: stationary, no moves without a
                                                            // down
      {{10, 200}, "R", 0, false, false, {"up(10,200)"}},
      {{5, 5}, "PH", 0, false, true, {}},
      {{5, 5}, "H", 0, false, true, {}},
      {{5, 5}, "R", 0, false, true, {"up(5,5)"}},
  });
}

TEST_F(MouseRecogniserTest, ReleaseOverTheUiEndsTheDragWithoutAnUp) {
  PlayMouse({
      {{10, 20}, "PH", 0, false, false, {"down(10,20)", "stay(10,20)", "move(10,20)"}},
      {{10, 900}, "R", 0, true, false, {}},
      {{50, 50}, "", 0, false, false, {}},  // the button is up: a dragged piece must not keep following
  });
}

TEST_F(MouseRecogniserTest, WheelPinchesAndRightDragSwipes) {
  PlayMouse({
      {{0, 0}, "", 0.1f, false, false, {"pinch-"}},
      {{0, 0}, "", -0.2f, false, false, {"pinch+"}},
      {{0, 0}, "", 0.1f, false, true, {}},
      {{100, 100}, "ph", 0, false, false, {"swipe(0,0)"}},
      {{130, 90}, "h", 0, false, false, {"swipe(30,-10)"}},
      {{131, 90}, "h", 0, false, false, {"swipe(1,0)"}},
      {{200, 90}, "h", 0, false, true, {}},
  });

  float got = 0;
  DisposableGroup g;
  controller.OnPinchZoom().Subscribe([&](const float& v) { got = v; }, g);
  InputFrame f;
  f.deltaTime = kDt;
  f.mouse.scroll = 0.1f;
  controller.RunMouseRecogniser(f);
  EXPECT_FLOAT_EQ(got, -30.0f * kDt);
}

// Through the real per-frame path: scripted events, the input stage, the controller's update step.
TEST_F(InputControllerTest, RunsEveryFrameFromTheInputStageUntilDisposed) {
  sim.loop().SetInputStage([] { Input::Update(); });
  ScriptedInput script;
  Recorder rec(controller);
  using V = std::vector<std::string>;

  // A mouse alone: only the mouse recogniser runs.
  script.MouseDown(0, {5, 6});
  sim.RunFrames(1);
  EXPECT_EQ(rec.Take(), (V{"down(5,6)", "stay(5,6)", "move(5,6)"}));
  script.MouseUp(0);
  sim.RunFrames(1);
  EXPECT_EQ(rec.Take(), (V{"up(5,6)"}));

  // A finger on a desktop with a touch screen counts once: the touch recogniser runs as well now, and
  // the mouse recogniser sees no button (mouse events made up from touches never reach the frame).
  script.TouchDown(0, {10, 10});
  sim.RunFrames(1);
  EXPECT_EQ(rec.Take(), (V{"down(10,10)"}));
  sim.RunFrames(1);
  EXPECT_EQ(rec.Take(), (V{"stay(10,10)"}));
  script.TouchUp(0);
  sim.RunFrames(1);
  EXPECT_EQ(rec.Take(), (V{"up(10,10)"}));

  controller.Dispose();
  script.TouchDown(0, {1, 1});
  script.MouseDown(0, {1, 1});
  sim.RunFrames(2);
  EXPECT_TRUE(rec.Take().empty());
}

TEST_F(InputControllerTest, StreamsNobodyAskedForAreSilentlySkipped) {
  CInputController fresh;
  InputFrame f;
  f.touches = {Touch{0, {1, 1}, {0, 0}, P::Began}, Touch{1, {2, 2}, {0, 0}, P::Began}};
  fresh.RunTouchRecognisers(f);  // nothing subscribed: nothing happens, nothing breaks
  std::vector<stTwoFinger> got;
  DisposableGroup g;
  fresh.On2MouseDownAsObservable().Subscribe([&](const stTwoFinger& v) { got.push_back(v); }, g);
  fresh.RunTouchRecognisers(f);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].GetDir(), Vec2(glm::normalize(Vec2(1, 1))));
  EXPECT_EQ(stTwoFinger({3, 3}, {3, 3}).GetDir(), Vec2(0, 0));
}

}  // namespace
