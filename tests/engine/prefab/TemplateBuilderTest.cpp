/*
 * Builds object trees from a hand-made model and checks what each part of the description turns
 * into. PieceModel supplies the data: nodes, meshes and materials that refer to each other by
 * index. The fixture registers the layer name that the model uses before each test, because the
 * build looks names up. The tests then follow the model into a template, from the template into an
 * instantiated copy, and through the case of more than one root.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefab/TemplateBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

// A piece-like template: a root with a pick box, a wall with a mesh (two materials) and a mesh collider,
// an inactive marker and a camera.
TemplateModel PieceModel() {
  TemplateModel m;
  MeshPrimitive a;
  a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  a.indices = {0, 2, 1};
  a.material = 0;
  // Same triangle, other material. The two primitives become one mesh with two submeshes and 3 + 3
  // = 6 vertices, so the vertices are not merged.
  MeshPrimitive b = a;
  b.material = 1;
  m.meshes.push_back({"wall", {a, b}});
  TemplateMaterial red;
  red.name = "red";
  red.baseColor = {1, 0, 0, 1};
  red.extras.shader = "Unlit/Color";
  red.extras.floats["_SrcBlend"] = 5;
  red.extras.keywords = {"_ALPHABLEND_ON"};
  red.extras.renderQueue = 3000;
  TemplateMaterial plain;
  plain.name = "plain";
  m.materials = {red, plain};

  TemplateNode root;
  root.name = "Cross";
  // Positions in the node list filled at the end: 1 is the wall, 2 the marker, 3 the camera.
  // Changing that order means changing these, and the parent indices with them.
  root.children = {1, 2, 3};
  root.extras.layer = "Piece";
  root.extras.tag = "Piece";
  ColliderInfo pick;
  pick.shape = ColliderType::Box;
  pick.size = {2, 1, 2};
  pick.isTrigger = true;
  root.extras.colliders = {pick};
  TemplateNode wall;
  wall.name = "Wall";
  wall.parent = 0;
  wall.mesh = 0;
  wall.position = {0, 0, 1};
  ColliderInfo mc;
  mc.shape = ColliderType::Mesh;
  wall.extras.colliders = {mc};
  // A name that the fixture does not register, to reach the fallback to layer 0.
  wall.extras.layer = "NoSuchLayer";
  TemplateNode marker;
  marker.name = "op_02";
  marker.parent = 0;
  marker.extras.active = false;
  ColliderInfo ball;
  ball.shape = ColliderType::Sphere;
  ball.radius = 0.25f;
  marker.extras.colliders = {ball};
  TemplateNode cam;
  cam.name = "Cam";
  cam.parent = 0;
  CameraInfo ci;
  ci.fieldOfView = 40;
  // The mask is given as layer names. With "Piece" on layer 9 it becomes the single bit 1 << 9,
  // which is 512.
  ci.cullingMask = {"Piece"};
  cam.extras.camera = ci;
  m.nodes = {root, wall, marker, cam};
  m.roots = {0};
  return m;
}

class TemplateBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { Layers::SetName(9, "Piece"); }
  mtest::Sim sim;
};

TEST_F(TemplateBuilderTest, BuildsHierarchyComponentsAndMaterials) {
  // In place before the build, which is when the unknown layer is reported.
  LogCapture log;
  auto tpl = TemplateBuilder::Build(PieceModel(), "Cross");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->name(), "Cross");
  // The layer and tag were set on the model's root node, so a single root becomes the template
  // itself, with no extra object above it.
  EXPECT_EQ(tpl->layer(), 9);
  EXPECT_TRUE(tpl->CompareTag("Piece"));
  auto* pick = tpl->GetComponent<BoxCollider>();
  ASSERT_NE(pick, nullptr);
  EXPECT_TRUE(pick->isTrigger());

  Transform* wall = tpl->transform()->Find("Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->gameObject()->layer(), 0);  // unknown layer name: Default, logged once
  EXPECT_EQ(log.Count("unknown layer"), 1);
  EXPECT_EQ(wall->localPosition(), Vec3(0, 0, 1));
  auto* mf = wall->gameObject()->GetComponent<MeshFilter>();
  ASSERT_NE(mf, nullptr);
  EXPECT_EQ(mf->sharedMesh()->vertexCount(), 6u);
  EXPECT_EQ(mf->sharedMesh()->subMeshes().size(), 2u);
  auto* mr = wall->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  ASSERT_EQ(mr->sharedMaterials().size(), 2u);
  const Material& red = *mr->sharedMaterials()[0];
  EXPECT_EQ(red.color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(red.GetFloat("_SrcBlend"), 5.0f);
  EXPECT_TRUE(red.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(red.renderQueue(), 3000);
  EXPECT_NE(wall->gameObject()->GetComponent<MeshCollider>(), nullptr);

  Transform* marker = tpl->transform()->Find("op_02");
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->gameObject()->activeSelf());
  auto* cam = tpl->transform()->Find("Cam")->gameObject()->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 40.0f);
  EXPECT_EQ(cam->cullingMask(), 1u << 9);
}

TEST_F(TemplateBuilderTest, CopiesCarryTheComponentsAndShareTheMesh) {
  auto tpl = TemplateBuilder::Build(PieceModel(), "Cross");
  GameObject* copy = Instantiate(*tpl);
  ASSERT_NE(copy->GetComponent<BoxCollider>(), nullptr);
  auto* a = tpl->transform()->Find("Wall")->gameObject()->GetComponent<MeshFilter>();
  auto* b = copy->transform()->Find("Wall")->gameObject()->GetComponent<MeshFilter>();
  ASSERT_NE(b, nullptr);
  // Both filters must point to the very same mesh; an equal copy would fail here.
  EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
  // The marker is inactive in the template, and its collider must be copied all the same.
  EXPECT_NE(copy->transform()->Find("op_02")->gameObject()->GetComponent<SphereCollider>(), nullptr);
}

TEST_F(TemplateBuilderTest, SeveralRootsGatherUnderTheName) {
  TemplateModel m;
  TemplateNode a, b;
  a.name = "A";
  b.name = "B";
  m.nodes = {a, b};
  // Neither root can stand for the whole, so the build adds an object with the given name and puts
  // both below it: two children, and "Both" is the name of neither node.
  m.roots = {0, 1};
  auto tpl = TemplateBuilder::Build(m, "Both");
  EXPECT_EQ(tpl->name(), "Both");
  EXPECT_EQ(tpl->transform()->childCount(), 2);
}

}  // namespace
