#pragma once
// Window is the game's one SDL window and its OpenGL context. It opens portrait (540 × 960 by default),
// resizable and HiDPI-aware, and it handles the window's own events itself: close (the application's
// normal end through Application::Quit), resize (new drawable size), focus (Application::SetFocused and
// the focus listeners, where the sound mutes), minimise (no frames are drawn while minimised) and the
// fullscreen keys F11 and Alt+Enter (the fullscreen listeners store the choice). Every other event goes
// to the input handler that engine/input installs. The program owns the window through Open/Close; the
// renderer and input find it through Current().
//
// Sizes: the window's size is in window units (what SDL reports for the mouse and touches); the drawable
// size is in pixels (what GL renders). On a HiDPI screen they differ by pixelScale().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace eng {

struct WindowSettings {
  std::string title = "Mossgrove";
  /// The window's class on X11 and app id on Wayland: the desktop entry's StartupWMClass names it, so the
  /// desktop groups the window with its launcher. SDL_VIDEO_X11_WMCLASS / SDL_VIDEO_WAYLAND_WMCLASS in the
  /// environment still win.
  std::string windowClass = "mossgrove";
  int width = 540;  // window units
  int height = 960;
  bool fullscreen = false;  // desktop fullscreen at start
  bool resizable = true;
  bool hidden = false;  // benchmarks and tests draw without showing anything
  /// Swap interval: 1 waits for the display's refresh, 0 does not (the frame cap paces instead). Where
  /// the driver has no vsync, 0 is used; the frame cap paces in both cases.
  int vsync = 0;
  /// A depth (24 bits) and stencil (8 bits) buffer of the window's own. Off by default: the renderer
  /// draws each frame into a frame buffer of its own, with its own depth and stencil, and copies it to the
  /// window; where that buffer cannot be made it asks for them with RemakeWithDepthBuffer.
  bool depthBuffer = false;
};

class Window {
 public:
  /// Opens the window with a GL 3.3 core context (GLES 3.0 where core GL is missing). Null, logged, when
  /// neither can be made; the program then runs with the null renderer. Only one window exists at a time.
  static Window* Open(const WindowSettings& settings);
  /// The open window or null (headless runs).
  static Window* Current();
  /// Destroys the window and its context (the application's end).
  static void Close();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Reads every pending SDL event. Window events are handled here; the rest go to the input handler.
  /// Called from the frame loop's input stage (engine/input calls it), once per frame.
  void PumpEvents();
  /// Receives every event the window does not keep for itself (keys, mouse, touch, text, ...).
  void SetInputHandler(std::function<void(const SDL_Event&)> handler) { m_inputHandler = std::move(handler); }

  int width() const { return m_width; }  // window units
  int height() const { return m_height; }
  int drawableWidth() const { return m_drawableWidth; }  // pixels
  int drawableHeight() const { return m_drawableHeight; }
  /// Drawable pixels per window unit (1 on an ordinary screen, 2 on most HiDPI screens).
  Vec2 pixelScale() const;
  /// A point in window units (origin top-left, as SDL reports the mouse) in drawable pixels with the
  /// origin at the bottom-left, as the game's screen points are.
  Vec2 WindowToPixels(float x, float y) const;

  /// Where the window is on the screen and its size, in window units (a web view goes over it).
  struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  ScreenRect screenRect() const;
  /// The wall clock (Unix nanoseconds) when the window was mapped (SDL's X11 back end waits for the map
  /// before the window is made), for start-up figures.
  long long mappedAtUnixNanos() const { return m_mappedUnixNs; }

  bool focused() const { return m_focused; }
  bool minimized() const { return m_minimized; }
  /// False while nothing should be drawn (minimised or hidden by the system).
  bool shouldDraw() const { return !m_minimized; }
  bool fullscreen() const { return m_fullscreen; }
  /// Enters or leaves desktop fullscreen; the fullscreen listeners hear of a change.
  void SetFullscreen(bool fullscreen);
  /// Brings the window to the front and asks for the keyboard focus (back from a window of our own, such
  /// as a web page shown over it), and repaints it.
  void Raise();
  void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }

  /// True when the context is OpenGL ES (the shaders' #version line depends on it).
  bool isGles() const { return m_gles; }
  /// True once after the system may have lost the window's picture (shown, exposed, restored, resized):
  /// the renderer then draws the next frame even if nothing in it changed.
  bool TakeRedrawRequest() {
    const bool r = m_redrawRequested;
    m_redrawRequested = false;
    return r;
  }
  /// Shows the frame that was drawn (after the renderer is done).
  void SwapBuffers();

  using Listener = int;
  /// Called with the new fullscreen state after it changed (the game stores it in the preference store).
  Listener AddFullscreenListener(std::function<void(bool)> fn);
  /// Called with the new focus state (the sound mutes on loss).
  Listener AddFocusListener(std::function<void(bool)> fn);
  /// Called with the new drawable size in pixels.
  Listener AddResizeListener(std::function<void(int, int)> fn);
  void RemoveListener(Listener id);

  /// Whether the window has a depth and stencil buffer of its own.
  bool hasDepthBuffer() const { return m_depthBuffer; }
  /// Makes the window and its GL context again, with a depth and stencil buffer, at the size and full
  /// screen state it has now; listeners and the input handler stay. Everything on the old context is
  /// gone. False (logged) when no window can be made; the renderer then draws nothing.
  bool RemakeWithDepthBuffer();

  /// The SDL window and GL context, for engine .cpp files only (opaque here).
  void* sdlWindow() const { return m_window; }
  void* glContext() const { return m_context; }

 private:
  Window() = default;
  bool Create(const WindowSettings& settings);
  /// The window and its context, trying each kind of context in turn.
  bool MakeWindowAndContext(const WindowSettings& settings);
  void HandleWindowEvent(const SDL_Event& e);
  bool HandleFullscreenKey(const SDL_Event& e);
  void RefreshSizes();
  void NotifyFocus(bool focused);

  template <class F>
  struct Slot {
    Listener id;
    F fn;
  };

  void* m_window = nullptr;   // SDL_Window*
  void* m_context = nullptr;  // SDL_GLContext
  bool m_gles = false;
  bool m_depthBuffer = false;
  WindowSettings m_settings;  // what the window was opened with (for RemakeWithDepthBuffer)
  int m_width = 0, m_height = 0;
  int m_drawableWidth = 0, m_drawableHeight = 0;
  bool m_focused = true;
  bool m_minimized = false;
  bool m_fullscreen = false;
  bool m_redrawRequested = true;
  bool m_firstPictureShown = false;  // the start-up timeline's mark is taken at the first swap
  long long m_mappedUnixNs = 0;
  Listener m_nextListener = 1;
  std::function<void(const SDL_Event&)> m_inputHandler;
  std::vector<Slot<std::function<void(bool)>>> m_fullscreenListeners;
  std::vector<Slot<std::function<void(bool)>>> m_focusListeners;
  std::vector<Slot<std::function<void(int, int)>>> m_resizeListeners;
};

}  // namespace eng
