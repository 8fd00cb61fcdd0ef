// Building each frame's touches, mouse and keys from the queued events of both sources.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace eng;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input is shared by the whole program, so each test starts from a cleared state and leaves one
  // behind.
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  // Builds one frame directly, without a frame loop or a clock. Events sent before this call wait
  // in the queue, and nothing a test sends can be read until it has run.
  static void Frame() { Input::BeginFrame(1.0f / 30.0f); }
  ScriptedInput script;
};

TEST_F(InputTest, FingerGoesThroughItsPhasesFrameByFrame) {
  script.TouchDown(0, {10, 20});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  // A finger that is down stays listed without new events; its phase just becomes Stationary.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  script.TouchMove(0, {12, 20});
  script.TouchMove(0, {15, 26});  // two moves in one frame add up
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta runs from the last frame's position to the newest one: (15, 26) - (10, 20) = (5, 6).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 6));

  script.TouchMove(0, {15, 26});  // reported but not moved
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // The lift brings its own position, so the last frame can still hold a movement: 16 - 15 = 1 in
  // x.
  script.TouchUp(0, {16, 26});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);  // an ended finger is still listed in its last frame
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(1, 0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Stays true after the last finger has gone: having seen a touch is enough.
  EXPECT_TRUE(Input::touchSupported());
}

// A touch has one phase per frame, so the lift is held back until the next frame. Applied at once,
// it would hide Began, and code waiting for the start of a touch would miss the tap.
TEST_F(InputTest, TapShorterThanAFrameBeginsThenEnds) {
  script.TouchDown(0, {5, 5});
  script.TouchUp(0, {5, 5});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheOrderTheyBeganInAndCancelIsReported) {
  script.TouchDown(3, {1, 1});
  Frame();
  script.TouchDown(1, {2, 2});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The order is by start, not by id: finger 3 came first and stays ahead of finger 1.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  script.TouchCancel(3);
  Frame();
  // FindTouch looks up by finger id, which stays right when places in the list change.
  ASSERT_NE(Input::frame().FindTouch(3), nullptr);
  EXPECT_EQ(Input::frame().FindTouch(3)->phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  // With finger 3 gone, finger 1 moves from place 1 to place 0, so a place must not be kept from
  // one frame to the next.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads as a default touch
}

TEST_F(InputTest, MouseButtonsWheelAndPointer) {
  script.MouseMove({100, 200});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));
  // Moving the pointer presses nothing.
  EXPECT_FALSE(Input::GetMouseButton(0));

  script.MouseDown(0);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  script.MouseMove({110, 190});
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The mouse axes give the movement in pixels since the last frame: 110 - 100 = 10 and 190 - 200
  // = -10.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 10.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), -10.0f);
  script.MouseUp(0);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  // A click shorter than a frame is both a press and a release in that frame.
  script.MouseDown(1);
  script.MouseUp(1);
  Frame();
  // Unlike a touch phase, press and release are separate flags, so both fit in one frame and the
  // button is not held afterwards.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));

  script.Scroll(2);
  script.Scroll(1);
  Frame();
  // Notches within a frame add up and each counts 0.1: (2 + 1) * 0.1 = 0.3. The next frame starts
  // again from zero.
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.3f, 1e-6f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  script.Scroll(-1);
  Frame();
  EXPECT_LT(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  // An unknown axis reads as 0 and a button number out of range as not pressed, rather than
  // failing.
  EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_TRUE(Input::mousePresent());
  // No finger has been seen since the reset, so the mouse alone does not count as touch.
  EXPECT_FALSE(Input::touchSupported());
}

TEST_F(InputTest, KeysArePressedHeldAndReleased) {
  script.KeyDown(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  script.KeyDown(KeyCode::Space);  // no second press while held
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  script.KeyUp(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, FocusLossCancelsFingersAndLetsGoOfButtonsAndKeys) {
  script.TouchDown(0, {1, 1});
  script.MouseDown(0, {1, 1});
  script.KeyDown(KeyCode::A);
  Frame();
  // Releases that happen while another window has the focus may never arrive. Without this event,
  // fingers, buttons and keys would stay held.
  script.FocusLost();
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  Frame();
  // A cancelled finger, like an ended one, is listed for one frame only.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PointerOverUiIsAskedOfTheInstalledQuery) {
  // With no query installed the answer is false for fingers and for the mouse, as it is again
  // after the query is taken away with nullptr.
  EXPECT_FALSE(Input::IsPointerOverUI(0));
  EXPECT_FALSE(Input::IsPointerOverUI(Input::kMousePointerId));
  Input::SetPointerOverUiQuery([](int id) { return id == 2; });
  EXPECT_TRUE(Input::IsPointerOverUI(2));
  EXPECT_FALSE(Input::IsPointerOverUI(0));
  Input::SetPointerOverUiQuery(nullptr);
  EXPECT_FALSE(Input::IsPointerOverUI(2));
}

// The SDL source, with no window: the surface is 540 × 960 and window units are pixels.
SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// Mouse positions come in window units, also from the top. which is the mouse's id, by which
// events SDL makes up from a finger can be told apart.
SDL_Event Button(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(InputTest, SdlFingersAreScaledToPixelsFromTheBottomLeftAndNeverCountTwice) {
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 123456789, 0.25f, 0.25f));
  // SDL's mouse events made up from that finger must not become a click as well.
  Input::HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 135, 240));
  // Nor may touches it makes up from the mouse become fingers.
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // small ids, not SDL's
  // x is 0.25 * 540 = 135, and y is turned over: 960 - 0.25 * 960 = 720.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(135, 720));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 99, 1.0f, 1.0f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(540, 0));
  Input::HandleSdlEvent(Finger(SDL_FINGERUP, 7, 123456789, 0.25f, 0.25f));
  // Two frames: the first still lists the lifted finger as ended, the second drops it and frees id
  // 0.
  Frame();
  Frame();
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 555, 0.0f, 0.0f));  // takes the lowest free id again
  Frame();
  // Looked up by id, since the new finger 0 began after finger 1 and so comes behind it in the
  // list.
  ASSERT_NE(Input::frame().FindTouch(0), nullptr);
  EXPECT_EQ(Input::frame().FindTouch(0)->position, Vec2(0, 960));

  // A real mouse counts.
  Input::HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, 0, 10, 60));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(10, 900, 0));
}

TEST_F(InputTest, SdlKeysWheelAndRepeats) {
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  Input::HandleSdlEvent(k);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // Holding a key makes the system send more key-down events, marked as repeats; they must not
  // read as new presses.
  k.key.repeat = 1;
  Input::HandleSdlEvent(k);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 1;
  // A flipped wheel reports the opposite sign, so it is turned back: y = 1 counts as -1 notch, or
  // -0.1 on the axis.
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Input::HandleSdlEvent(w);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), -0.1f, 1e-6f);
}

}  // namespace
