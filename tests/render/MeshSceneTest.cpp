// Lit opaque and see-through meshes drawn by the GL renderer and compared with their reference pictures.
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

}  // namespace
}  // namespace mtest
