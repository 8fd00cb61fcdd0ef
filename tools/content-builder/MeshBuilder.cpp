/*
 * Generates triangle meshes for simple solids. Sphere, Cylinder, Capsule and Torus only describe a
 * profile and leave the surface to Lathe; Rod places a finished capsule or cylinder through
 * MeshData::Append; Box and Extrusion lay out their own faces. New triangles go through
 * AddTriangle, which picks the winding from the vertex normals, so builders may list corners in
 * either direction but must supply normals that face outward.
 */
#include "tools/content-builder/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Math.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;
constexpr float kPi = eng::math::kPi;

// Vertices are never merged, so hard edges and texture seams are made by adding the same position
// again. A zero normal becomes straight up, because normalising it would divide by zero.
uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0));
  m.uvs.push_back(uv);
  return uint32_t(m.positions.size() - 1);
}

// Adds a triangle wound clockwise seen from the side its vertex normals face; a triangle of no area (a
// pole, a crease) is left out.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // This length is twice the triangle's area. The vertices of a dropped triangle stay in the mesh,
  // so indices already handed out remain valid.
  if (glm::length(face) < 1e-9f) return;
  const Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
  // Left-handed, clockwise front: (b - a) x (c - a) points out of the front.
  if (glm::dot(face, normal) >= 0)
    m.indices.insert(m.indices.end(), {a, b, c});
  else
    m.indices.insert(m.indices.end(), {a, c, b});
}

// Corners must go round the quad in order, as it is split along a-c. Each half is tested by
// itself, so where two corners meet at a pole one triangle survives.
void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// Coordinates along one axis of a rounded box face: the flat part between ±inner and a band of
// `segments` steps up to ±half whose points project to even angles on the rounded edge.
std::vector<float> BoxAxis(float half, float bevel, int segments) {
  // With half 1, bevel 0.25 and 2 segments, inner is 0.75 and the result is -1, -0.854, -0.75,
  // 0.75, 0.854, 1. The tangents of 22.5 and 45 degrees give the steps; the adjoining face covers
  // the other 45 degrees of the edge.
  const float inner = half - bevel;
  std::vector<float> c;
  if (bevel > 0)
    for (int i = segments; i >= 1; --i)
      c.push_back(-inner - bevel * std::tan(0.25f * kPi * float(i) / float(segments)));
  c.push_back(-inner);
  // When the bevel uses up the whole half, both inner values are 0 and one is enough; a second
  // would add a column of no width.
  if (inner > 1e-6f) c.push_back(inner);
  if (bevel > 0)
    for (int i = 1; i <= segments; ++i)
      c.push_back(inner + bevel * std::tan(0.25f * kPi * float(i) / float(segments)));
  c.front() = -half;  // exact ends, whatever tan() rounded to
  c.back() = half;
  return c;
}

}  // namespace

void MeshData::Append(const MeshData& other, const eng::Mat4& t) {
  // Taken before anything is added, this shifts the other mesh's indices past the vertices already
  // here. The other mesh must not be this one, since the loops read its size while this one grows.
  const uint32_t base = uint32_t(positions.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, so the
  // placement must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(t)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(t * glm::vec4(other.positions[i], 1)));
    Vec3 n = normalMatrix * other.normals[i];
    normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
    uvs.push_back(other.uvs[i]);
  }
  // A mirroring placement turns the winding inside out; swap it back.
  const bool mirrored = glm::determinant(glm::mat3(t)) < 0;
  // With base 10, the triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
}

MeshData MeshBuilder::Box(Vec3 size, float bevel, int bevelSegments) {
  const Vec3 half = size * 0.5f;
  // A bevel cannot exceed half the shortest side; on a cube that limit gives a sphere.
  bevel = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
  const int seg = std::max(1, bevelSegments);
  const Vec3 inner = half - Vec3(bevel);
  const std::vector<float> axes[3] = {BoxAxis(half.x, bevel, seg), BoxAxis(half.y, bevel, seg),
                                      BoxAxis(half.z, bevel, seg)};
  MeshData m;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      // The two axes that span the face: for y (1) they are z (2) and x (0). Each face has its own
      // vertices, so its texture runs from 0 to 1 separately.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const auto& cu = axes[u];
      const auto& cv = axes[v];
      const uint32_t first = uint32_t(m.positions.size());
      for (size_t j = 0; j < cv.size(); ++j)
        for (size_t i = 0; i < cu.size(); ++i) {
          Vec3 p(0);
          p[axis] = sign * half[axis];
          p[u] = cu[i];
          p[v] = cv[j];
          // Project onto the rounded box: the nearest point of the inner box plus the bevel radius.
          const Vec3 core = glm::clamp(p, -inner, inner);
          // With half 1 and bevel 0.25, the x-face point (1, 0.854, 0) has its core at (0.75,
          // 0.75, 0). The normal leans 22.5 degrees and the vertex moves to about (0.981, 0.846,
          // 0).
          Vec3 n = p - core;
          // Without a bevel the inner box is the whole box, so p equals core and there is no
          // direction to normalise.
          if (glm::length(n) < 1e-9f) n[axis] = sign;
          n = glm::normalize(n);
          const Vec3 pos = bevel > 0 ? core + n * bevel : p;
          Vec3 faceNormal(0);
          faceNormal[axis] = sign;
          AddVertex(m, pos, bevel > 0 ? n : faceNormal,
                    Vec2((cu[i] + half[u]) / std::max(size[u], 1e-6f),
                         (cv[j] + half[v]) / std::max(size[v], 1e-6f)));
        }
      const uint32_t row = uint32_t(cu.size());
      // Vertices were added row by row along u, so the neighbour in v is one row length further
      // on.
      for (uint32_t j = 0; j + 1 < cv.size(); ++j)
        for (uint32_t i = 0; i + 1 < row; ++i)
          AddQuad(m, first + j * row + i, first + j * row + i + 1, first + (j + 1) * row + i + 1,
                  first + (j + 1) * row + i);
    }
  return m;
}

// Turns a profile around the y axis. The profile must not be empty, and its normals must point out
// of the solid. Two points at the same place with different normals make a sharp edge, as the
// quads between them have no area and are dropped.
MeshData MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  MeshData m;
  segments = std::max(3, segments);
  // Texture v runs along the profile's length, u around the axis.
  std::vector<float> along(profile.size(), 0.0f);
  for (size_t i = 1; i < profile.size(); ++i)
    along[i] = along[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
  const float total = std::max(along.back(), 1e-6f);
  // One more vertex than segments: the last column repeats the first in place but has u = 1
  // instead of 0. Sharing them would squeeze the whole texture backwards into the last strip.
  const uint32_t ring = uint32_t(segments + 1);
  for (size_t i = 0; i < profile.size(); ++i)
    for (int k = 0; k <= segments; ++k) {
      const float a = 2 * kPi * float(k) / float(segments);
      const float c = std::cos(a), s = std::sin(a);
      const ProfilePoint& p = profile[i];
      AddVertex(m, Vec3(p.r * c, p.y, p.r * s), Vec3(p.nr * c, p.ny, p.nr * s),
                Vec2(float(k) / float(segments), along[i] / total));
    }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t k = 0; k < uint32_t(segments); ++k)
      AddQuad(m, i * ring + k, i * ring + k + 1, (i + 1) * ring + k + 1, (i + 1) * ring + k);
  return m;
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
  std::vector<ProfilePoint> profile;
  rings = std::max(2, rings);
  for (int i = 0; i <= rings; ++i) {
    const float phi = -0.5f * kPi + kPi * float(i) / float(rings);
    profile.push_back({radius * std::cos(phi), radius * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  // In float, the cosine at the poles is not exactly 0. Setting the radius to 0 closes the ends
  // and lets AddTriangle drop the pole's empty triangles.
  profile.front().r = profile.back().r = 0;
  return Lathe(profile, segments);
}

MeshData MeshBuilder::Cylinder(float radius, float height, float bevel, int segments, int bevelSegments) {
  const float y0 = -height / 2, y1 = height / 2;
  // The limit keeps the rims from passing the axis or each other.
  bevel = std::clamp(bevel, 0.0f, std::min(radius, height / 2));
  const int seg = std::max(1, bevelSegments);
  std::vector<ProfilePoint> p;
  p.push_back({0, y0, 0, -1});
  // Each rim position is listed twice, once with the cap's normal and once with the wall's, which
  // keeps the edge sharp.
  if (bevel <= 0) {
    p.push_back({radius, y0, 0, -1});
    p.push_back({radius, y0, 1, 0});
    p.push_back({radius, y1, 1, 0});
    p.push_back({radius, y1, 0, 1});
  } else {
    for (int i = 0; i <= seg; ++i) {  // bottom rim, from facing down to facing out
      const float a = -0.5f * kPi + 0.5f * kPi * float(i) / float(seg);
      p.push_back(
          {radius - bevel + bevel * std::cos(a), y0 + bevel + bevel * std::sin(a), std::cos(a), std::sin(a)});
    }
    // The straight wall needs no points of its own: Lathe joins the last point of the bottom rim
    // to the first of this one.
    for (int i = 0; i <= seg; ++i) {  // top rim, from facing out to facing up
      const float a = 0.5f * kPi * float(i) / float(seg);
      p.push_back(
          {radius - bevel + bevel * std::cos(a), y1 - bevel + bevel * std::sin(a), std::cos(a), std::sin(a)});
    }
  }
  p.push_back({0, y1, 0, 1});
  return Lathe(p, segments);
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
  // The height includes both round ends, so the least possible is a sphere of 2 * radius.
  height = std::max(height, 2 * radius);
  const int half = std::max(1, rings / 2);
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= half; ++i) {
    const float a = -0.5f * kPi + 0.5f * kPi * float(i) / float(half);
    p.push_back(
        {radius * std::cos(a), -height / 2 + radius + radius * std::sin(a), std::cos(a), std::sin(a)});
  }
  // Repeats the angle 0 that ended the lower arc, now at the upper centre; the wall lies between
  // the two.
  for (int i = 0; i <= half; ++i) {
    const float a = 0.5f * kPi * float(i) / float(half);
    p.push_back({radius * std::cos(a), height / 2 - radius + radius * std::sin(a), std::cos(a), std::sin(a)});
  }
  p.front().r = p.back().r = 0;
  return Lathe(p, segments);
}

MeshData MeshBuilder::Torus(float radius, float tube, int segments, int sides) {
  std::vector<ProfilePoint> p;
  sides = std::max(3, sides);
  for (int i = 0; i <= sides; ++i) {  // round the tube from the inside bottom, outward
    // The first and last points both lie at radius - tube, which closes the tube and leaves a
    // texture seam there.
    const float a = -kPi + 2 * kPi * float(i) / float(sides);
    p.push_back({radius + tube * std::cos(a), tube * std::sin(a), std::cos(a), std::sin(a)});
  }
  return Lathe(p, segments);
}

MeshData MeshBuilder::Rod(Vec3 from, Vec3 to, float radius, int segments, bool roundEnds) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  // The extra 2 * radius puts the centres of the round ends on from and to; flat ends stop exactly
  // at those points.
  MeshData piece = roundEnds ? Capsule(radius, length + 2 * radius, segments, 8)
                             : Cylinder(radius, length, radius * 0.25f, segments, 1);
  // Pieces are built along y around the origin, so they are turned first and then moved to the
  // midpoint. A rod of no length has no direction and stays upright.
  const eng::Quat turn = eng::math::FromToRotation(Vec3(0, 1, 0), length > 0 ? d / length : Vec3(0, 1, 0));
  const eng::Mat4 place = glm::translate(eng::Mat4(1), (from + to) * 0.5f) * glm::mat4_cast(turn);
  MeshData m;
  m.Append(piece, place);
  return m;
}

MeshData MeshBuilder::Extrusion(const std::vector<Vec2>& input, float depth, float smoothAngle) {
  std::vector<Vec2> outline = input;
  float area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // Sums twice the signed area, positive for a counter-clockwise outline. The ear test and the
    // wall normals below depend on that direction.
    area += a.x * b.y - b.x * a.y;
  }
  if (outline.size() < 3 || std::fabs(area) < 1e-9f) throw std::invalid_argument("the outline has no area");
  if (area < 0) std::reverse(outline.begin(), outline.end());  // counter-clockwise from here on
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i)  // a simple polygon: no two edges cross
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a corner and are skipped, including the last edge with the first.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      const Vec2 p = outline[i], r = outline[(i + 1) % n] - p, q = outline[j], s = outline[(j + 1) % n] - q;
      const float denom = r.x * s.y - r.y * s.x;
      if (std::fabs(denom) < 1e-12f) continue;
      const float t = ((q - p).x * s.y - (q - p).y * s.x) / denom,
                  u = ((q - p).x * r.y - (q - p).y * r.x) / denom;
      if (t > 0 && t < 1 && u > 0 && u < 1) throw std::invalid_argument("the outline crosses itself");
    }

  // Caps by ear clipping.
  std::vector<uint32_t> remaining(n);
  for (size_t i = 0; i < n; ++i) remaining[i] = uint32_t(i);
  std::vector<uint32_t> cap;
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  // Each pass cuts off one corner or throws, so the loop ends; n corners give n - 2 triangles, the
  // last from the three left over.
  while (remaining.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < remaining.size() && !clipped; ++i) {
      const uint32_t ia = remaining[(i + remaining.size() - 1) % remaining.size()], ib = remaining[i],
                     ic = remaining[(i + 1) % remaining.size()];
      const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
      // Straight corners are passed over as well, since their triangle would have no area.
      if (cross(a, b, c) <= 0) continue;  // reflex corner
      bool inside = false;
      for (uint32_t k : remaining) {
        if (k == ia || k == ib || k == ic) continue;
        const Vec2 p = outline[k];
        // A point on the triangle's border also counts as inside and blocks the ear.
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) inside = true;
      }
      if (inside) continue;
      cap.insert(cap.end(), {ia, ib, ic});
      remaining.erase(remaining.begin() + long(i));
      clipped = true;
    }
    if (!clipped) throw std::invalid_argument("the outline cannot be filled (is it a simple polygon?)");
  }
  cap.insert(cap.end(), remaining.begin(), remaining.end());

  MeshData m;
  Vec2 lo = outline[0], hi = outline[0];
  for (Vec2 p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
  const Vec2 extent = glm::max(hi - lo, Vec2(1e-6f));
  const float z0 = -depth / 2, z1 = depth / 2;
  for (float z : {z0, z1}) {
    const uint32_t first = uint32_t(m.positions.size());
    for (Vec2 p : outline) AddVertex(m, Vec3(p, z), Vec3(0, 0, z < 0 ? -1 : 1), (p - lo) / extent);
    // Both caps use the same corner order; AddTriangle turns the triangles of one of them to match
    // its normal.
    for (size_t t = 0; t + 2 < cap.size(); t += 3)
      AddTriangle(m, first + cap[t], first + cap[t + 1], first + cap[t + 2]);
  }
  // Side walls: one quad per edge; corners turning less than smoothAngle share an averaged normal.
  std::vector<Vec3> edgeNormal(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 e = outline[(i + 1) % n] - outline[i];
    edgeNormal[i] = glm::normalize(Vec3(e.y, -e.x, 0));  // outward for a counter-clockwise outline
  }
  const float smoothCos = std::cos(smoothAngle * eng::math::kDeg2Rad);
  float around = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t next = (i + 1) % n, prev = (i + n - 1) % n;
    // Both edges at a corner make the same test and the same sum, so smoothed walls meet with
    // equal normals. With smoothAngle 30, a regular 24-sided outline (15 degrees a corner) looks
    // round and a square stays sharp.
    auto cornerNormal = [&](size_t edge, size_t other) {
      return glm::dot(edgeNormal[edge], edgeNormal[other]) >= smoothCos
                 ? glm::normalize(edgeNormal[edge] + edgeNormal[other])
                 : edgeNormal[edge];
    };
    const Vec3 na = cornerNormal(i, prev), nb = cornerNormal(i, next);
    const float len = glm::length(outline[next] - outline[i]);
    // Divides by the perimeter of the bounding rectangle: on a 2 by 1 rectangle the last edge ends
    // at 6 / 3 * 0.5 = 1.
    const float u0 = around / std::max(extent.x + extent.y, 1e-6f) * 0.5f,
                u1 = (around + len) / std::max(extent.x + extent.y, 1e-6f) * 0.5f;
    around += len;
    const uint32_t a = AddVertex(m, Vec3(outline[i], z0), na, Vec2(u0, 0));
    const uint32_t b = AddVertex(m, Vec3(outline[next], z0), nb, Vec2(u1, 0));
    const uint32_t c = AddVertex(m, Vec3(outline[next], z1), nb, Vec2(u1, 1));
    const uint32_t d = AddVertex(m, Vec3(outline[i], z1), na, Vec2(u0, 1));
    AddQuad(m, a, b, c, d);
  }
  return m;
}

}  // namespace content
