// Lit opaque and see-through meshes drawn by the GL renderer and compared with their reference pictures.
#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/RenderDeviceAccess.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/TestScenes.h"

namespace mtest {
namespace {

class MeshScene : public RenderTest {};

TEST_F(MeshScene, LitOpaqueShapes) {
  scenes::LitOpaque();
  ExpectMatchesReference(Draw(), "lit_opaque");
}

TEST_F(MeshScene, TransparentShapesBlendBackToFront) {
  scenes::Transparent();
  ExpectMatchesReference(Draw(), "transparent");
}

// Meshes and pictures sent to the GPU before the window (and its GL context) was made again are sent
// again, not drawn from names that belonged to the old context.
TEST_F(MeshScene, ReopenedWindowDrawsTheSameScene) {
  scenes::Transparent();
  ASSERT_FALSE(Draw().empty());
  ASSERT_TRUE(ReopenWindow());
  ExpectMatchesReference(Draw(), "transparent");
}

// The window has no depth buffer of its own while frames draw into the renderer's frame buffer. Where
// that buffer cannot be made, the window is made again with one (one log line) and the scene, which
// needs depth, draws the same straight into the window.
TEST_F(MeshScene, WithoutItsOwnFrameBufferTheRendererDrawsTheSameIntoAWindowMadeAgainWithDepth) {
  ASSERT_FALSE(eng::Window::Current()->hasDepthBuffer());
  eng::LogCapture log;
  eng::detail::RefuseFrameBufferForTests(true);
  const bool reopened = ReopenWindow();
  eng::detail::RefuseFrameBufferForTests(false);
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(eng::Window::Current()->hasDepthBuffer());
  EXPECT_EQ(log.Count("Graphics: the frame's own buffer cannot be made; the window is made again"), 1);
  scenes::LitOpaque();
  ExpectMatchesReference(Draw(), "lit_opaque");
  ExpectMatchesReference(Draw(), "lit_opaque");  // the whole window again, from nothing kept
  ASSERT_TRUE(ReopenWindow());
  EXPECT_FALSE(eng::Window::Current()->hasDepthBuffer());
}

// A frame in which a few things change draws only their part of the window over the last picture, and
// shows exactly what drawing the whole window would: a cube moves behind see-through spheres, a sphere
// changes colour, a cube comes and one goes.
TEST_F(MeshScene, APartlyRedrawnFrameShowsWhatAWholeOneWould) {
  scenes::Transparent();
  eng::GameObject* mover = scenes::Shape("Mover", eng::Primitives::Cube(0.5f),
                                         scenes::Lit(scenes::Hex(0x7E57C2)), eng::Vec3(-0.2f, 0.5f, 1.2f));
  auto fade = scenes::Lit(scenes::Hex(0x20AFEA, 0.45f), 2);
  scenes::Shape("Fade", eng::Primitives::Sphere(0.5f, 24, 16), fade, eng::Vec3(0.6f, 0.6f, -0.2f));
  eng::GameObject* leaving = scenes::Shape("Leaving", eng::Primitives::Cube(0.4f),
                                           scenes::Lit(scenes::Hex(0xE0413A)), eng::Vec3(1.8f, 0.2f, -1.0f));
  ASSERT_FALSE(Draw().empty());
  const long window = 540L * 960L;
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a cube moves behind the spheres", [&] { mover->transform()->Translate(eng::Vec3(0.35f, 0.1f, 0)); }},
      {"a see-through sphere changes colour", [&] { fade->SetColor(scenes::Hex(0xFC4F32, 0.5f)); }},
      {"a cube goes", [&] { eng::DestroyImmediate(leaving); }},
      {"a cube comes",
       [&] {
         scenes::Shape("Coming", eng::Primitives::Cube(0.3f), scenes::Lit(scenes::Hex(0xB4DD43)),
                       eng::Vec3(-1.0f, 0.3f, -1.2f));
       }},
  };
  for (const Case& c : cases) {
    c.change();
    const Picture part = Draw();
    const long drawn = eng::Graphics::lastFrameStats().redrawnPixels;
    EXPECT_GT(drawn, 0) << c.what;
    EXPECT_LT(drawn, window / 4) << c.what << ": only the part that changed is drawn";
    eng::Graphics::Invalidate();
    const Picture whole = Draw();
    EXPECT_EQ(eng::Graphics::lastFrameStats().redrawnPixels, window) << c.what;
    ASSERT_EQ(part.rgba.size(), whole.rgba.size());
    size_t differing = 0;
    for (size_t k = 0; k < part.rgba.size(); ++k) differing += part.rgba[k] != whole.rgba[k];
    EXPECT_EQ(differing, 0u) << c.what;
  }
}

size_t DifferingBytes(const Picture& a, const Picture& b) {
  if (a.rgba.size() != b.rgba.size()) return std::max(a.rgba.size(), b.rgba.size());
  size_t differing = 0;
  for (size_t k = 0; k < a.rgba.size(); ++k) differing += a.rgba[k] != b.rgba[k];
  return differing;
}

// Once the screen has shown nothing new for a while, the renderer gives up its own frame buffer (the
// window keeps its picture). Whatever asks for the next frame, that frame makes the buffer again and is
// drawn whole, and shows what a whole redraw does; a partial redraw works again right after.
TEST_F(MeshScene, AfterAQuietSpellTheFrameBufferGoesAndTheNextFrameIsDrawnWhole) {
  scenes::Transparent();
  eng::GameObject* mover = scenes::Shape("Mover", eng::Primitives::Cube(0.5f),
                                         scenes::Lit(scenes::Hex(0x7E57C2)), eng::Vec3(-0.2f, 0.5f, 1.2f));
  ASSERT_FALSE(Draw().empty());
  eng::detail::RenderDevice& device = *eng::detail::CurrentDevice();
  const long window = 540L * 960L;
  auto move = [&] { mover->transform()->Translate(eng::Vec3(0.2f, 0.05f, 0)); };
  struct Case {
    const char* what;
    std::function<void()> ask;
  };
  const std::vector<Case> cases = {
      {"a cube moves", move},
      {"the window is exposed",
       [] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_EXPOSED;
         e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(eng::Window::Current()->sdlWindow()));
         SDL_PushEvent(&e);
         eng::Window::Current()->PumpEvents();
       }},
      {"a picture is asked for", [] { eng::Graphics::RequestCapture(); }},
  };
  for (const Case& c : cases) {
    sim().RunFrames(eng::Graphics::kQuietFrames - 1);
    EXPECT_TRUE(device.holdsFrameBuffer()) << c.what << ": kept until the screen counts as quiet";
    sim().RunFrames(1);
    EXPECT_FALSE(eng::Graphics::lastFrameStats().presented) << c.what;
    EXPECT_FALSE(device.holdsFrameBuffer()) << c.what << ": given up once the screen is quiet";
    sim().RunFrames(3);
    EXPECT_FALSE(device.holdsFrameBuffer()) << c.what << ": not made again while nothing is drawn";

    c.ask();
    sim().RunFrames(1);
    EXPECT_TRUE(eng::Graphics::lastFrameStats().presented) << c.what;
    EXPECT_EQ(eng::Graphics::lastFrameStats().redrawnPixels, window) << c.what;
    EXPECT_TRUE(device.holdsFrameBuffer()) << c.what;
    const Picture shown = Draw();  // nothing changed: the picture that frame left in the buffer
    EXPECT_EQ(eng::Graphics::lastFrameStats().redrawnPixels, 0) << c.what;
    eng::Graphics::Invalidate();
    EXPECT_EQ(DifferingBytes(shown, Draw()), 0u) << c.what << ": the frame after the quiet spell";

    move();
    const Picture part = Draw();
    EXPECT_GT(eng::Graphics::lastFrameStats().redrawnPixels, 0) << c.what;
    EXPECT_LT(eng::Graphics::lastFrameStats().redrawnPixels, window / 4) << c.what << ": partial again";
    eng::Graphics::Invalidate();
    EXPECT_EQ(DifferingBytes(part, Draw()), 0u) << c.what << ": the partial redraw right after";
  }
}

}  // namespace
}  // namespace mtest
