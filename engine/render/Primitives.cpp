/*
 * Generates vertices and triangles for a few basic shapes through a local Builder, which gathers
 * the arrays and hands them to a new Mesh. Corners are shared only where position, normal and uv
 * all agree, so hard edges and texture seams have repeated vertices. Round shapes clamp their
 * division counts first, then close each ring with a vertex on top of its first one.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Grows p, n and uv in step, one entry each per Add, so a single index addresses all three. Add
// returns that index for use in Quad or idx.
struct Builder {
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  uint32_t Add(Vec3 pos, Vec3 nor, Vec2 t) {
    p.push_back(pos);
    n.push_back(nor);
    uv.push_back(t);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // A quad a-b-c-d clockwise seen from its front.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { idx.insert(idx.end(), {a, b, c, a, c, d}); }
  // Gives the arrays away with std::move, so a builder is good for one mesh.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(name);
    m->SetPositions(std::move(p));
    m->SetNormals(std::move(n));
    m->SetUvs(std::move(uv));
    m->SetIndices(std::move(idx));
    return m;
  }
};
}  // namespace

std::shared_ptr<Mesh> Primitives::Cube(float size) {
  Builder b;
  const float h = size * 0.5f;
  // Each face: normal, and the face's right and up axes as seen from outside.
  const Vec3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    // c is the face centre, r and u half edges. For size 1 the first face has c = (0, 0, -0.5),
    // and its corner c - r - u is (-0.5, -0.5, -0.5).
    const Vec3 c = f[0] * h, r = f[1] * h, u = f[2] * h;
    const uint32_t a = b.Add(c - r - u, f[0], {0, 0});
    const uint32_t bb = b.Add(c - r + u, f[0], {0, 1});
    const uint32_t cc = b.Add(c + r + u, f[0], {1, 1});
    const uint32_t d = b.Add(c + r - u, f[0], {1, 0});
    b.Quad(a, bb, cc, d);
  }
  return b.Finish("Cube");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  // Zero would divide by zero below, fewer than three segments enclose no volume, and a single
  // ring step would leave only the two poles.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float phi = v * math::kPi;  // 0 at the bottom pole
    // The poles exactly on the axis, so their triangles are cleanly degenerate, not specks of any facing.
    const float sp = (r == 0 || r == rings) ? 0.0f : std::sin(phi);
    // Set exactly to match the zero sine, so pole normals are straight down and straight up.
    const float cp = r == 0 ? 1.0f : r == rings ? -1.0f : std::cos(phi);
    // Runs to s == segments inclusive: the last column repeats the first one's place but has u =
    // 1, so the last strip does not run the texture backwards.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float th = u * 2.0f * math::kPi;
      const Vec3 n(-sp * std::sin(th), -cp, -sp * std::cos(th));
      b.Add(n * radius, n, {u, v});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Vertices lie ring by ring, bottom up. With 24 segments a row is 25 long, so r = 1, s = 2
      // gives a = 27 and the quad 27, 28, 53, 52.
      const auto a = static_cast<uint32_t>(r * row + s);
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Primitives::Quad(float size) {
  Builder b;
  const float h = size * 0.5f;
  const Vec3 n(0, 0, -1);
  const uint32_t a = b.Add({-h, -h, 0}, n, {0, 0});
  const uint32_t c = b.Add({-h, h, 0}, n, {0, 1});
  const uint32_t d = b.Add({h, h, 0}, n, {1, 1});
  const uint32_t e = b.Add({h, -h, 0}, n, {1, 0});
  b.Quad(a, c, d, e);
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> Primitives::Plane(float size) {
  Builder b;
  const float h = size * 0.5f;
  const Vec3 n(0, 1, 0);
  const uint32_t a = b.Add({-h, 0, -h}, n, {0, 0});
  const uint32_t c = b.Add({-h, 0, h}, n, {0, 1});
  const uint32_t d = b.Add({h, 0, h}, n, {1, 1});
  const uint32_t e = b.Add({h, 0, -h}, n, {1, 0});
  b.Quad(a, c, d, e);
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Builder b;
  const float h = height * 0.5f;
  // Each step adds a bottom and then a top vertex, so bottoms have even indices and tops odd ones;
  // the side quads below rely on this.
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const float th = u * 2.0f * math::kPi;
    const Vec3 n(std::sin(th), 0, std::cos(th));
    b.Add(Vec3(n.x * radius, -h, n.z * radius), n, {u, 0});
    b.Add(Vec3(n.x * radius, h, n.z * radius), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<uint32_t>(s * 2);
    // Seen from outside, going round by +theta moves to the left, so wind bottom, next bottom, next top.
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  // Caps need their own rim vertices, since the side's normals point outwards and these point
  // along the axis.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? h : -h;
    const Vec3 n(0, cap ? 1.0f : -1.0f, 0);
    const uint32_t center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    // Taken after the centre is added, so it is the first rim vertex. With 24 segments the sides
    // use 0 to 49, the bottom centre is 50 and its rim starts at 51.
    const uint32_t first = static_cast<uint32_t>(b.p.size());
    for (int s = 0; s <= segments; ++s) {
      const float th = static_cast<float>(s) / segments * 2.0f * math::kPi;
      b.Add(Vec3(std::sin(th) * radius, y, std::cos(th) * radius), n,
            {0.5f + 0.5f * std::sin(th), 0.5f + 0.5f * std::cos(th)});
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + s, c = first + s + 1;
      // Growing theta runs clockwise seen from above but anticlockwise from below, so the bottom
      // cap swaps the two rim vertices.
      if (cap)
        b.idx.insert(b.idx.end(), {center, a, c});
      else
        b.idx.insert(b.idx.end(), {center, c, a});
    }
  }
  return b.Finish("Cylinder");
}

}  // namespace eng
