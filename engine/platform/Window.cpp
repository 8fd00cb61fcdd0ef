/*
 * Keeps one window and its GL context for the process: Open stores it only once both exist,
 * Current hands it out and Close destroys it. PumpEvents drains SDL's queue, acts on the window's
 * own events and passes the rest to the input handler. Size, focus and fullscreen changes update
 * the members first, then the state in Screen or Application, and call the listeners last, so a
 * listener reads the new values. Nothing here locks, so one thread must make all the calls.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/StartMarks.h"
#include "engine/time/Application.h"

namespace eng {
namespace {
// Owns the window; null before Open succeeds and after Close.
std::unique_ptr<Window>& Instance() {
  static std::unique_ptr<Window> w;
  return w;
}

SDL_Window* AsWindow(void* w) {
  return static_cast<SDL_Window*>(w);
}

// Must run before SDL_CreateWindow, which picks the window's pixel format from these attributes.
// The reset clears what an earlier try asked for, so a failed core attempt leaves nothing behind
// for the ES one.
void SetCommonAttributes(bool depth) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // A software driver allocates a window-sized buffer for each: 2 MB each at 540 x 960.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
}

// The two kinds of context the renderer's shaders are written for, best first.
struct ContextKind {
  int profile, major, minor;
  bool gles;
  const char* label;
};
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"},
};

// Calls the listeners there were when the change happened, in the order they were added. A listener may
// add or remove listeners, itself included: one removed meanwhile is not called, one added hears the next
// change, and the one running is a copy, so removing itself leaves it whole.
template <class Slots, class... Args>
void NotifyListeners(const Slots& live, const Args&... args) {
  std::vector<Window::Listener> ids;
  ids.reserve(live.size());
  for (const auto& l : live) ids.push_back(l.id);
  for (Window::Listener id : ids) {
    // Searched again for each id, because the listener called before may have changed the vector
    // and left older iterators invalid.
    auto it = std::find_if(live.begin(), live.end(), [id](const auto& l) { return l.id == id; });
    if (it == live.end()) continue;
    auto fn = it->fn;
    fn(args...);
  }
}
}  // namespace

// A second call returns the window already open and ignores its settings. The window is stored
// only after Create succeeds, so Current() never gives a half-made one.
Window* Window::Open(const WindowSettings& settings) {
  if (Instance()) return Instance().get();
  std::unique_ptr<Window> w(new Window());
  if (!w->Create(settings)) return nullptr;
  Instance() = std::move(w);
  return Instance().get();
}

Window* Window::Current() {
  return Instance().get();
}

void Window::Close() {
  Instance().reset();
}

Window::~Window() {
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_window) SDL_DestroyWindow(AsWindow(m_window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Create(const WindowSettings& s) {
  // Set before the video start so that SDL finds them there; the last argument 0 keeps a value the
  // user has already set.
  if (!s.windowClass.empty()) {
    ::setenv("SDL_VIDEO_X11_WMCLASS", s.windowClass.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", s.windowClass.c_str(), 0);
  }
  startmarks::Mark("video start");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(Str("Window: video start failed: ", SDL_GetError()));
    return false;
  }
  startmarks::Mark("video started");
  m_settings = s;
  if (MakeWindowAndContext(s)) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

// Each kind gets a window of its own, since the attributes are fixed when a window is made; if its
// context fails, that window is destroyed before the next try. The members are set only when both
// exist. Sizes, vsync and the minimised state are then read from the real window, which may differ
// from what was asked.
bool Window::MakeWindowAndContext(const WindowSettings& s) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Each side falls back by itself: 800 x 0 opens as 800 x 960.
  const int w = s.width > 0 ? s.width : 540, h = s.height > 0 ? s.height : 960;

  // MOSSGROVE_GL=gles asks for the OpenGL ES context only (to check the shaders as phones see them).
  const char* want = SDL_getenv("MOSSGROVE_GL");
  const bool onlyGles = want && SDL_strcmp(want, "gles") == 0;
  for (const ContextKind& kind : kContextKinds) {
    if (onlyGles && !kind.gles) continue;
    SetCommonAttributes(s.depthBuffer);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_Window* win =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
      LogWarning(Str("Window: no ", kind.label, " window: ", SDL_GetError()));
      continue;
    }
    // Taken for each try, so a fallback to ES overwrites it and the time belongs to the window
    // that was kept.
    m_mappedUnixNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    startmarks::Mark("window mapped");
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
      LogWarning(Str("Window: no ", kind.label, " context: ", SDL_GetError()));
      SDL_DestroyWindow(win);
      continue;
    }
    m_window = win;
    m_context = ctx;
    m_gles = kind.gles;
    m_depthBuffer = s.depthBuffer;
    startmarks::Mark("GL context made");
    SDL_GL_MakeCurrent(win, ctx);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // A refusal is logged only when vsync was asked for.
    if (SDL_GL_SetSwapInterval(s.vsync) != 0 && s.vsync != 0) {
      LogInfo("Window: no vsync here; the frame cap alone paces the frames");
      SDL_GL_SetSwapInterval(0);
    }
    m_fullscreen = s.fullscreen;
    const Uint32 now = SDL_GetWindowFlags(win);
    // A window opened hidden is not minimised, so shouldDraw() starts out true for it.
    m_minimized = (now & SDL_WINDOW_MINIMIZED) != 0;
    RefreshSizes();
    LogInfo(Str("Window: ", m_width, "x", m_height, " (", m_drawableWidth, "x", m_drawableHeight,
                " pixels), ", kind.label, ", video driver ", SDL_GetCurrentVideoDriver()));
    return true;
  }
  LogError("Window: no OpenGL context could be made");
  return false;
}

// Starts from the opening settings but takes over the present fullscreen state and size. The video
// subsystem keeps running; only the context and the window are replaced, the context first because
// it was made for that window.
bool Window::RemakeWithDepthBuffer() {
  WindowSettings s = m_settings;
  s.depthBuffer = true;
  s.fullscreen = m_fullscreen;
  // In fullscreen the current size is the screen's, so the size from the settings is kept for the
  // return to a normal window.
  if (!m_fullscreen && m_width > 0 && m_height > 0) {
    s.width = m_width;
    s.height = m_height;
  }
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_window) SDL_DestroyWindow(AsWindow(m_window));
  // Cleared before the new attempt, so that if it fails the destructor does not delete the old
  // handles again and SwapBuffers does nothing.
  m_context = m_window = nullptr;
  m_redrawRequested = true;
  return MakeWindowAndContext(s);
}

// Reads both sizes from SDL and passes the pixel size on to Screen. Needs a live window.
void Window::RefreshSizes() {
  SDL_GetWindowSize(AsWindow(m_window), &m_width, &m_height);
  SDL_GL_GetDrawableSize(AsWindow(m_window), &m_drawableWidth, &m_drawableHeight);
  // Without a usable drawable size, one window unit counts as one pixel.
  if (m_drawableWidth <= 0 || m_drawableHeight <= 0) {
    m_drawableWidth = m_width;
    m_drawableHeight = m_height;
  }
  Screen::SetSize(m_drawableWidth, m_drawableHeight);
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(AsWindow(m_window));
  // When the display or its density is unknown, Screen keeps the value it had.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
}

Window::ScreenRect Window::screenRect() const {
  ScreenRect rect{0, 0, m_width, m_height};
  if (m_window) SDL_GetWindowPosition(static_cast<SDL_Window*>(m_window), &rect.x, &rect.y);
  return rect;
}

Vec2 Window::pixelScale() const {
  // Avoids a division by zero before the sizes are known.
  if (m_width <= 0 || m_height <= 0) return Vec2(1.0f);
  return Vec2(static_cast<float>(m_drawableWidth) / m_width, static_cast<float>(m_drawableHeight) / m_height);
}

// Scales first, then flips y against the drawable height. With a 540 x 960 window of 1080 x 1920
// pixels, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vec2 Window::WindowToPixels(float x, float y) const {
  const Vec2 k = pixelScale();
  return Vec2(x * k.x, static_cast<float>(m_drawableHeight) - y * k.y);
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e);
        break;
      case SDL_KEYDOWN:
        // A key the window does not use falls through to the input handler like any other event.
        if (HandleFullscreenKey(e)) break;
        [[fallthrough]];
      default:
        if (m_inputHandler) m_inputHandler(e);
        break;
    }
  }
}

bool Window::HandleFullscreenKey(const SDL_Event& e) {
  const SDL_Keysym& k = e.key.keysym;
  const bool f11 = k.sym == SDLK_F11;
  const bool altEnter = (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT);
  if (!f11 && !altEnter) return false;
  // A held key sends repeats; acting on them would flip the window back and forth.
  if (!e.key.repeat) ToggleFullscreen();
  return true;  // the game never sees the window's own keys, repeated or not
}

void Window::HandleWindowEvent(const SDL_Event& e) {
  // Two passes over the same event: this one marks those after which the picture may be lost, the
  // next one acts on them. Several events, such as RESTORED, appear in both.
  switch (e.window.event) {
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      m_redrawRequested = true;
      break;
    default:
      break;
  }
  switch (e.window.event) {
    // SDL can also post SDL_QUIT when the last window closes, so one click may reach
    // Application::Quit twice.
    case SDL_WINDOWEVENT_CLOSE:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Kept because RefreshSizes overwrites the members. One resize can send both events; the
      // second then finds the same size and calls no listener.
      const int oldW = m_drawableWidth, oldH = m_drawableHeight;
      RefreshSizes();
      if (oldW != m_drawableWidth || oldH != m_drawableHeight) {
        NotifyListeners(m_resizeListeners, m_drawableWidth, m_drawableHeight);
      }
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      m_minimized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      // Asks SDL instead of assuming false, since an event such as EXPOSED does not itself prove
      // that the window is no longer minimised.
      m_minimized = (SDL_GetWindowFlags(AsWindow(m_window)) & SDL_WINDOW_MINIMIZED) != 0;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NotifyFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      NotifyFocus(false);
      break;
    default:
      break;
  }
}

// Passes on changes only. m_focused starts true, so a first FOCUS_GAINED after opening is dropped.
void Window::NotifyFocus(bool focused) {
  if (m_focused == focused) return;
  m_focused = focused;
  Application::SetFocused(focused);
  NotifyListeners(m_focusListeners, focused);
}

void Window::Raise() {
  SDL_RaiseWindow(AsWindow(m_window));
  m_redrawRequested = true;
}

// The state changes only after SDL agrees, so a failed switch leaves m_fullscreen as it was and no
// listener hears of it.
void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == m_fullscreen) return;
  if (SDL_SetWindowFullscreen(AsWindow(m_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(Str("Window: fullscreen change failed: ", SDL_GetError()));
    return;
  }
  m_fullscreen = fullscreen;
  m_redrawRequested = true;
  RefreshSizes();
  NotifyListeners(m_fullscreenListeners, fullscreen);
}

void Window::SwapBuffers() {
  // There is no window after a failed RemakeWithDepthBuffer.
  if (!m_window) return;
  SDL_GL_SwapWindow(AsWindow(m_window));
  if (!m_firstPictureShown) {
    m_firstPictureShown = true;
    startmarks::Mark("first picture shown");
  }
}

// All three kinds of listener draw their ids from one counter, so an id is unique across the lists
// and RemoveListener needs no kind. Ids start at 1.
Window::Listener Window::AddFullscreenListener(std::function<void(bool)> fn) {
  m_fullscreenListeners.push_back({m_nextListener, std::move(fn)});
  return m_nextListener++;
}

Window::Listener Window::AddFocusListener(std::function<void(bool)> fn) {
  m_focusListeners.push_back({m_nextListener, std::move(fn)});
  return m_nextListener++;
}

Window::Listener Window::AddResizeListener(std::function<void(int, int)> fn) {
  m_resizeListeners.push_back({m_nextListener, std::move(fn)});
  return m_nextListener++;
}

// Looks in all three lists; an id that is not there changes nothing.
void Window::RemoveListener(Listener id) {
  auto drop = [id](auto& v) { std::erase_if(v, [id](const auto& s) { return s.id == id; }); };
  drop(m_fullscreenListeners);
  drop(m_focusListeners);
  drop(m_resizeListeners);
}

}  // namespace eng
