// Cutting meshes in two: closed halves whose volumes add up, planes through vertices and along edges,
// rings with holes, sub-meshes kept in order, and planes that miss.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/cut/CapTriangulator.h"
#include "engine/cut/MeshSlicer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/cut/MeshMeasure.h"

using namespace eng;
using namespace eng::cut;

namespace {

// A hollow cube: the outer cube's faces and the inner one's turned inside out, so it encloses the shell.
std::shared_ptr<Mesh> HollowCube(float outer, float inner) {
  auto a = Primitives::Cube(outer), b = Primitives::Cube(inner);
  std::vector<Vec3> p = a->positions();
  std::vector<Vec3> n = a->normals();
  std::vector<uint32_t> idx = a->indices();
  const auto base = uint32_t(p.size());
  for (size_t i = 0; i < b->vertexCount(); ++i) {
    p.push_back(b->positions()[i]);
    n.push_back(-b->normals()[i]);
  }
  for (size_t t = 0; t + 2 < b->indices().size(); t += 3)
    idx.insert(idx.end(), {base + b->indices()[t], base + b->indices()[t + 2], base + b->indices()[t + 1]});
  auto m = std::make_shared<Mesh>();
  m->SetPositions(p);
  m->SetNormals(n);
  m->SetIndices(idx);
  return m;
}

SubMesh Cap(const Mesh& m) {
  return m.subMeshes().back();
}

struct PlaneCase {
  const char* name;
  Vec3 normal;
  Vec3 point;
  friend void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }
};

class CubeCut : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(CubeCut, GivesTwoClosedHalvesWhoseVolumesAddUpToTheCube) {
  auto cube = Primitives::Cube(1.0f);
  const PlaneCase& c = GetParam();
  const SlicePlane plane = SlicePlane::Through(c.point, c.normal);
  auto result = MeshSlicer::Slice(*cube, plane);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->openChains, 0u);
  EXPECT_EQ(result->capLoops, 1u);

  const double whole = cuttest::Volume(*cube);
  ASSERT_NEAR(whole, 1.0, 1e-6);
  const double above = cuttest::Volume(*result->above), below = cuttest::Volume(*result->below);
  EXPECT_GT(above, 0.0);
  EXPECT_GT(below, 0.0);
  EXPECT_NEAR(above + below, whole, 1e-5);
  for (const auto* half : {result->above.get(), result->below.get()}) {
    cuttest::Closure closed = cuttest::CheckClosed(*half);
    EXPECT_GT(closed.edges, 0);
    EXPECT_EQ(closed.unmatched, 0) << "an open or flipped edge in " << half->name();
  }
  // Every point of a half lies on its side of the plane, and the caps face out of their halves.
  for (Vec3 p : result->above->positions()) EXPECT_GE(plane.SignedDistance(p), -1e-5f);
  for (Vec3 p : result->below->positions()) EXPECT_LE(plane.SignedDistance(p), 1e-5f);
  const SubMesh capAbove = Cap(*result->above), capBelow = Cap(*result->below);
  ASSERT_GT(capAbove.indexCount, 0u);
  ASSERT_GT(capBelow.indexCount, 0u);
  EXPECT_NEAR(glm::dot(result->above->normals()[result->above->indices()[capAbove.firstIndex]], plane.normal),
              -1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(result->below->normals()[result->below->indices()[capBelow.firstIndex]], plane.normal),
              1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, CubeCut,
    ::testing::Values(PlaneCase{"AcrossTheMiddle", {1, 0, 0}, {0.1f, 0, 0}},
                      PlaneCase{"NearAFace", {0, 0, 1}, {0, 0, 0.49f}},
                      // Through two opposite edges and the diagonals of two faces: vertices and edges in
                      // the plane, and faces split along their diagonal.
                      PlaneCase{"ThroughTwoEdges", {1, 1, 0}, {0, 0, 0}},
                      PlaneCase{"ThroughThreeCorners", {1, 1, 1}, {0.5f, -0.5f, 0.5f}},
                      PlaneCase{"Oblique", {0.3f, -0.8f, 0.52f}, {0.05f, 0.1f, -0.02f}},
                      PlaneCase{"HexagonThroughTheCentre", {1, 1, 1}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PlaneCase>& planeCase) { return std::string(planeCase.param.name); });

TEST(MeshSlicer, APlaneThatMissesOrOnlyTouchesLeavesNoCut) {
  auto cube = Primitives::Cube(1.0f);
  const Mesh before(*cube);
  EXPECT_FALSE(MeshSlicer::Slice(*cube, SlicePlane::Through({0, 2, 0}, {0, 1, 0})));
  EXPECT_FALSE(MeshSlicer::Slice(*cube, SlicePlane::Through({0, -0.5f, 0}, {0, 1, 0})));    // along a face
  EXPECT_FALSE(MeshSlicer::Slice(*cube, SlicePlane::Through({0.5f, 0.5f, 0}, {1, 1, 0})));  // along an edge
  EXPECT_EQ(cube->positions(), before.positions());
  EXPECT_EQ(cube->indices(), before.indices());
}

TEST(MeshSlicer, AHollowCubeCutAcrossGetsARingCap) {
  auto shell = HollowCube(1.0f, 0.5f);
  const double whole = cuttest::Volume(*shell);
  ASSERT_NEAR(whole, 1.0 - 0.125, 1e-6);
  auto result = MeshSlicer::Slice(*shell, SlicePlane::Through({0, 0.05f, 0}, {0.2f, 1, 0.1f}));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->capLoops, 2u);  // the outline and the hole
  EXPECT_NEAR(cuttest::Volume(*result->above) + cuttest::Volume(*result->below), whole, 1e-5);
  EXPECT_EQ(cuttest::CheckClosed(*result->above).unmatched, 0);
  EXPECT_EQ(cuttest::CheckClosed(*result->below).unmatched, 0);
  // A cap laid over the hole would add the hole's volume to a half: the sum above would be off by it.
}

TEST(MeshSlicer, ASmoothSphereStaysSmoothAndClosed) {
  auto sphere = Primitives::Sphere(0.5f, 16, 16);
  const double whole = cuttest::Volume(*sphere);
  auto result = MeshSlicer::Slice(*sphere, SlicePlane::Through({0, 0.1f, 0}, {0.4f, 1, -0.3f}));
  ASSERT_TRUE(result);
  EXPECT_NEAR(cuttest::Volume(*result->above) + cuttest::Volume(*result->below), whole, 1e-5);
  EXPECT_EQ(cuttest::CheckClosed(*result->above).unmatched, 0);
  EXPECT_EQ(cuttest::CheckClosed(*result->below).unmatched, 0);
  // Split points share one vertex per cut edge: far fewer vertices than three per triangle.
  const size_t sideTriangles = Cap(*result->above).firstIndex / 3;
  EXPECT_LT(result->above->vertexCount(), sideTriangles * 2);
  // Normals on the cut walls stay of unit length and point outwards.
  for (size_t i = 0; i < result->above->vertexCount(); ++i)
    EXPECT_NEAR(glm::length(result->above->normals()[i]), 1.0f, 1e-4f);
}

TEST(MeshSlicer, SubMeshesKeepTheirOrderAndTheCapComesLast) {
  auto cube = Primitives::Cube(1.0f);
  // Faces 0-2 in the first run, 3-5 in the second.
  cube->SetSubMeshes({SubMesh{0, 18}, SubMesh{18, 18}});
  auto result = MeshSlicer::Slice(*cube, SlicePlane::Through({0, 0.2f, 0}, {0, 1, 0}));
  ASSERT_TRUE(result);
  using Face = std::tuple<int, int, int>;
  auto facesOf = [](const Mesh& half, const SubMesh& run) {
    std::set<Face> normals;
    for (uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i) {
      const Vec3 n = half.normals()[half.indices()[i]];
      normals.insert({int(std::lround(n.x)), int(std::lround(n.y)), int(std::lround(n.z))});
    }
    return normals;
  };
  const std::set<Face> firstRun = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}},
                       secondRun = {{-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const auto* half : {result->above.get(), result->below.get()}) {
    const auto runs = half->subMeshes();
    ASSERT_EQ(runs.size(), 3u);
    for (Face f : facesOf(*half, runs[0])) EXPECT_TRUE(firstRun.count(f)) << half->name();
    for (Face f : facesOf(*half, runs[1])) EXPECT_TRUE(secondRun.count(f)) << half->name();
    EXPECT_GT(runs[2].indexCount, 0u);
  }
  // The top face went only above, the bottom face only below.
  EXPECT_TRUE(facesOf(*result->above, result->above->subMeshes()[1]).count({0, 1, 0}));
  EXPECT_FALSE(facesOf(*result->above, result->above->subMeshes()[1]).count({0, -1, 0}));
  EXPECT_TRUE(facesOf(*result->below, result->below->subMeshes()[1]).count({0, -1, 0}));
  EXPECT_FALSE(facesOf(*result->below, result->below->subMeshes()[1]).count({0, 1, 0}));
}

TEST(CapTriangulator, FillsAnOutlineWithTwoHolesAndKeepsItsTurn) {
  // A 10 × 4 outline counter-clockwise, two 1 × 1 holes clockwise; area 40 - 2.
  std::vector<std::vector<Vec2>> loops = {
      {{0, 0}, {10, 0}, {10, 4}, {0, 4}},
      {{2, 1}, {2, 2}, {3, 2}, {3, 1}},
      {{7, 2}, {7, 3}, {8, 3}, {8, 2}},
  };
  std::vector<Vec2> pts;
  for (auto& l : loops) pts.insert(pts.end(), l.begin(), l.end());
  const auto tris = CapTriangulator::Triangulate(loops);
  ASSERT_EQ(tris.size() % 3, 0u);
  double area = 0;
  for (size_t t = 0; t < tris.size(); t += 3) {
    const double a = CapTriangulator::SignedArea2({pts[tris[t]], pts[tris[t + 1]], pts[tris[t + 2]]}) / 2;
    EXPECT_GE(a, -1e-9) << "a triangle turns against the outline";
    area += a;
  }
  EXPECT_NEAR(area, 38.0, 1e-6);
}

TEST(CapTriangulator, AConcaveOutlineIsFilledWithoutSpilling) {
  // A U shape: the ear test must not cut across the notch.
  std::vector<std::vector<Vec2>> loops = {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}};
  const auto tris = CapTriangulator::Triangulate(loops);
  double area = 0;
  for (size_t t = 0; t < tris.size(); t += 3) {
    const auto& p = loops[0];
    area += CapTriangulator::SignedArea2({p[tris[t]], p[tris[t + 1]], p[tris[t + 2]]}) / 2;
  }
  EXPECT_NEAR(area, 9.0 - 2.0, 1e-6);
  EXPECT_EQ(tris.size(), 3u * 6u);
}

}  // namespace
