#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "tools/content-builder/MeshBuilder.h"

namespace {

using content::MeshBuilder;
using content::MeshData;
using eng::Vec2;
using eng::Vec3;

// Positions rounded to a grid, so seam vertices that were duplicated for normals or texture coordinates
// count as one point when checking that a surface is closed.
std::tuple<long, long, long> Key(Vec3 p) {
  return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

struct Check {
  double volume = 0;
  int wrongWay = 0;   // triangles whose front does not face the way their normals say
  int openEdges = 0;  // edges used by other than exactly two triangles
};

Check Inspect(const MeshData& m) {
  Check c;
  EXPECT_EQ(m.positions.size(), m.normals.size());
  EXPECT_EQ(m.positions.size(), m.uvs.size());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
               c3 = m.positions[m.indices[i + 2]];
    // Left-handed with clockwise fronts: (b - a) x (c - a) points out of the front.
    const Vec3 face = glm::cross(b - a, c3 - a);
    const Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
    if (glm::dot(face, n) <= 0) ++c.wrongWay;
    c.volume += double(glm::dot(a, glm::cross(b, c3))) / 6.0;
    for (int e = 0; e < 3; ++e) {
      auto p = Key(m.positions[m.indices[i + size_t(e)]]),
           q = Key(m.positions[m.indices[i + size_t((e + 1) % 3)]]);
      edges[{std::min(p, q), std::max(p, q)}]++;
    }
  }
  for (const auto& [edge, count] : edges)
    if (count != 2) ++c.openEdges;
  return c;
}

TEST(MeshBuilder, ShapesAreClosedFaceOutwardAndHoldTheirVolume) {
  const float pi = eng::math::kPi;
  struct Case {
    const char* name;
    MeshData mesh;
    double volume;
    double tolerance;  // relative: low-poly shapes are a little smaller than the ideal ones
  } cases[] = {
      {"sharp box", MeshBuilder::Box({1, 2, 3}, 0, 2), 6.0, 1e-5},
      {"rounded box", MeshBuilder::Box({2, 2, 2}, 0.5f, 3), 8 - (8 - 4.0 / 3 * pi * 0.125) - 0 + 0, 0.03},
      {"sphere", MeshBuilder::Sphere(1, 24, 16), 4.0 / 3 * pi, 0.04},
      {"sharp cylinder", MeshBuilder::Cylinder(1, 2, 0, 32, 1), pi * 2, 0.02},
      {"rounded cylinder", MeshBuilder::Cylinder(1, 2, 0.2f, 32, 3), 0, 0},
      {"capsule", MeshBuilder::Capsule(0.5f, 2, 24, 12), pi * 0.25 * 1 + 4.0 / 3 * pi * 0.125, 0.04},
      {"torus", MeshBuilder::Torus(1, 0.25f, 32, 16), 2 * pi * pi * 1 * 0.0625, 0.04},
      {"rod", MeshBuilder::Rod({0, 0, 0}, {0, 3, 4}, 0.1f, 12, true), pi * 0.01 * 5 + 4.0 / 3 * pi * 0.001,
       0.06},
      {"extrusion", MeshBuilder::Extrusion({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 0.5f, 30), 3 * 0.5,
       1e-5},
      {"extrusion, other winding", MeshBuilder::Extrusion({{0, 2}, {1, 1}, {2, 2}, {2, 0}, {0, 0}}, 0.5f, 30),
       1.5, 1e-5},
  };
  // A rounded box of side 2 and radius r: the inner box, six slabs, twelve quarter cylinders, eight corners.
  const double r = 0.5, in = 1.0;
  cases[1].volume = in * in * in + 6 * in * in * r + 3 * pi * r * r * in + 4.0 / 3 * pi * r * r * r;
  // A cylinder with rounded rims: a Pappus torus section replaces each rim's square corner.
  const double b = 0.2, ring = 1 - b;
  cases[4].volume = pi * 1 * 1 * 2 -
                    2 * (2 * pi * (1 - b / 2) * b * b - 2 * pi * (ring + 4 * b / (3 * pi)) * pi * b * b / 4);
  cases[4].tolerance = 0.03;
  for (const auto& c : cases) {
    const Check k = Inspect(c.mesh);
    EXPECT_EQ(k.wrongWay, 0) << c.name;
    EXPECT_EQ(k.openEdges, 0) << c.name;
    EXPECT_NEAR(k.volume, c.volume, c.volume * c.tolerance + 1e-6) << c.name;
  }
}

TEST(MeshBuilder, RoundedEdgesShadeSmoothlyAndFlatFacesStayFlat) {
  const MeshData box = MeshBuilder::Box({2, 2, 2}, 0.4f, 2);
  // Every vertex normal points away from the box's centre, and vertices on a flat face (away from the
  // rounded band) carry exactly the face's normal.
  for (size_t i = 0; i < box.positions.size(); ++i) {
    const Vec3 p = box.positions[i], n = box.normals[i];
    EXPECT_GT(glm::dot(p, n), 0);
    EXPECT_NEAR(glm::length(n), 1, 1e-5);
    if (std::fabs(p.y - 1) < 1e-6f && std::fabs(p.x) < 0.6f && std::fabs(p.z) < 0.6f) {
      EXPECT_EQ(n, Vec3(0, 1, 0));
    }
  }
  // An extrusion keeps sharp corners sharp and smooths gentle bends.
  std::vector<Vec2> circle;
  for (int i = 0; i < 24; ++i) circle.emplace_back(std::cos(i * 0.2618f), std::sin(i * 0.2618f));
  const MeshData round = MeshBuilder::Extrusion(circle, 1, 30);
  for (size_t i = 0; i < round.positions.size(); ++i)
    if (std::fabs(round.normals[i].z) < 0.5f) {  // side walls: the normal is radial
      EXPECT_GT(
          glm::dot(glm::normalize(Vec3(round.positions[i].x, round.positions[i].y, 0)), round.normals[i]),
          0.999f);
    }
}

TEST(MeshBuilder, RefusesOutlinesThatCrossThemselves) {
  EXPECT_THROW(MeshBuilder::Extrusion({{0, 0}, {3, 0}, {3, 2}, {1, -1}, {0, 2}}, 1, 30),
               std::invalid_argument);
  EXPECT_THROW(MeshBuilder::Extrusion({{0, 0}, {1, 0}, {2, 0}}, 1, 30), std::invalid_argument);
}

}  // namespace
