// Lit opaque and see-through meshes drawn by the GL renderer and compared with their reference pictures.
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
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
  eng::Graphics::Shutdown();
  eng::Window::Close();
  eng::WindowSettings ws;
  ws.hidden = true;
  ASSERT_NE(eng::Window::Open(ws), nullptr);
  ASSERT_TRUE(eng::Graphics::Init(eng::Window::Current()));
  ExpectMatchesReference(Draw(), "transparent");
}

}  // namespace
}  // namespace mtest
