// The window's own events on SDL's offscreen driver: the fullscreen keys, focus, close and resize are
// handled by the window; everything else reaches the input handler.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/platform/Window.h"
#include "engine/time/Application.h"
#include "tests/render/RenderTestSupport.h"

namespace mtest {
namespace {

// SDL events pushed by the static helpers wait in SDL's queue until a test calls PumpEvents, so
// several can be handled in one pump. Tests store listener ids in m_listeners because the window
// lives on after each of them.
class WindowEvents : public RenderTest {
 protected:
  // The handler and listeners capture locals of the test body by reference, and those are gone by
  // now. They are detached before fullscreen is switched off, so that change cannot call into
  // them.
  void TearDown() override {
    if (eng::Window* w = eng::Window::Current()) {
      w->SetInputHandler(nullptr);
      for (int id : m_listeners) w->RemoveListener(id);
      w->SetFullscreen(false);
    }
    eng::Application::Reset();
    RenderTest::TearDown();
  }
  // Needs an open window, because its id is written into the event. SDL_PushEvent copies the
  // event, so a local one is enough.
  static void Key(SDL_Keycode key, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(eng::Window::Current()->sdlWindow()));
    SDL_PushEvent(&e);
  }
  static void WindowEvent(Uint8 kind, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    SDL_PushEvent(&e);
  }
  // May still hold ids that a test has already removed itself; TearDown passes them to
  // RemoveListener again.
  std::vector<int> m_listeners;
};

TEST_F(WindowEvents, FullscreenKeysToggleAndAreKeptFromTheGame) {
  eng::Window& w = *eng::Window::Current();
  std::vector<bool> changes;
  int forwarded = 0;
  m_listeners.push_back(w.AddFullscreenListener([&](bool on) { changes.push_back(on); }));
  // The comparison adds 0 or 1, so events other than key presses do not disturb the count.
  w.SetInputHandler([&](const SDL_Event& e) { forwarded += e.type == SDL_KEYDOWN; });
  Key(SDLK_F11, KMOD_NONE);
  w.PumpEvents();
  EXPECT_TRUE(w.fullscreen());
  Key(SDLK_F11, KMOD_NONE, /*repeat=*/true);  // held down: no flicker
  Key(SDLK_RETURN, KMOD_LALT);
  // Had the repeat toggled too, the two keys in this pump would have gone off, then on again, and
  // the next check would fail.
  w.PumpEvents();
  EXPECT_FALSE(w.fullscreen());
  Key(SDLK_RETURN, KMOD_NONE);  // a plain Enter belongs to the game
  Key(SDLK_a, KMOD_NONE);
  w.PumpEvents();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(forwarded, 2);
}

TEST_F(WindowEvents, FocusMinimiseAndCloseReachTheApplication) {
  eng::Window& w = *eng::Window::Current();
  std::vector<bool> focus;
  m_listeners.push_back(w.AddFocusListener([&](bool f) { focus.push_back(f); }));
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // told twice, heard once
  w.PumpEvents();
  EXPECT_FALSE(eng::Application::isFocused());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  w.PumpEvents();
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));

  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  w.PumpEvents();
  EXPECT_FALSE(w.shouldDraw());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  w.PumpEvents();
  EXPECT_TRUE(w.shouldDraw());

  // Checked before the close event, so the later true can only come from that event.
  EXPECT_FALSE(eng::Application::quitRequested());
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  w.PumpEvents();
  EXPECT_TRUE(eng::Application::quitRequested());
}

TEST_F(WindowEvents, AListenerMayRemoveItselfOrALaterOneAndAddOneThatHearsTheNextChange) {
  eng::Window& w = *eng::Window::Current();
  std::vector<std::string> heard;
  const std::string label(80, 'l');  // large enough to live on the heap inside the listener
  // Declared before the listeners that capture them by reference; the ids are filled in before any
  // event is pumped.
  int self = 0, later = 0;
  m_listeners.push_back(w.AddFocusListener([&](bool f) {
    heard.push_back(f ? "first gained" : "first lost");
    // Only the loss goes further, so just one extra listener is added.
    if (f) return;
    w.RemoveListener(later);
    m_listeners.push_back(w.AddFocusListener([&](bool g) { heard.push_back(g ? "added" : "added lost"); }));
  }));
  self = w.AddFocusListener([&w, &self, &heard, label](bool) {
    w.RemoveListener(self);
    heard.push_back("self " + std::to_string(label.size()));  // reads a capture after removing itself
  });
  m_listeners.push_back(self);
  later = w.AddFocusListener([&](bool) { heard.push_back("removed"); });
  m_listeners.push_back(later);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  w.PumpEvents();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  w.PumpEvents();
  // On the loss, the third listener is removed before its turn and the new one stays silent. On
  // the gain, only the first and the new one are left.
  EXPECT_EQ(heard, (std::vector<std::string>{"first lost", "self 80", "first gained", "added"}));
}

TEST_F(WindowEvents, PortraitDefaultAndScreenFollowsTheDrawable) {
  eng::Window& w = *eng::Window::Current();
  EXPECT_EQ(w.width(), 540);
  EXPECT_EQ(w.height(), 960);
  EXPECT_EQ(eng::Screen::width(), w.drawableWidth());
  EXPECT_EQ(eng::Screen::height(), w.drawableHeight());
  // Window units to pixels: the origin moves to the bottom-left.
  const eng::Vec2 p = w.WindowToPixels(10, 0);
  EXPECT_FLOAT_EQ(p.x, 10 * w.pixelScale().x);
  EXPECT_FLOAT_EQ(p.y, static_cast<float>(w.drawableHeight()));
}

}  // namespace
}  // namespace mtest
