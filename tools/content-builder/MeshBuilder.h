#pragma once
// MeshBuilder makes the smooth low-poly shapes of model recipes, in the engine's frame (left-handed, y up,
// triangles clockwise seen from the front) with a normal and a texture coordinate per vertex: boxes with
// rounded edges, spheres, cylinders with rounded rims, capsules, tori, lathed profiles, rods between two
// points and extruded outlines. Rounded parts share normals, so they shade smoothly with few triangles.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content {

struct MeshData {
  std::vector<eng::Vec3> positions;
  std::vector<eng::Vec3> normals;
  std::vector<eng::Vec2> uvs;  // (0, 0) at the bottom left
  std::vector<uint32_t> indices;

  /// Adds another mesh, placed by `transform` (normals follow it correctly, mirroring included).
  void Append(const MeshData& other, const eng::Mat4& transform);
  size_t vertexCount() const { return positions.size(); }
};

/// One point of a profile revolved around the y axis: radius from the axis, height, outward normal in the
/// (radius, height) plane.
struct ProfilePoint {
  float r = 0, y = 0;
  float nr = 1, ny = 0;
};

class MeshBuilder {
 public:
  /// A box of `size`, edges rounded with radius `bevel` (0 for sharp) in `bevelSegments` steps.
  static MeshData Box(eng::Vec3 size, float bevel, int bevelSegments);
  static MeshData Sphere(float radius, int segments, int rings);
  /// An upright cylinder centred on the origin; the rims rounded with radius `bevel`.
  static MeshData Cylinder(float radius, float height, float bevel, int segments, int bevelSegments);
  /// An upright capsule centred on the origin, `height` from end to end (at least twice the radius).
  static MeshData Capsule(float radius, float height, int segments, int rings);
  /// A ring lying in the xz plane: `radius` to the middle of the tube.
  static MeshData Torus(float radius, float tube, int segments, int sides);
  /// A cylinder (or, with round ends, a capsule) from `from` to `to`.
  static MeshData Rod(eng::Vec3 from, eng::Vec3 to, float radius, int segments, bool roundEnds);
  /// Revolves a profile (bottom to top) around the y axis. Two neighbouring points at the same place make a
  /// sharp crease.
  static MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments);
  /// Extrudes a simple polygon (in the xy plane, either winding) along z, centred on z = 0. Side walls
  /// turn smoothly where the outline bends by less than `smoothAngle` degrees. Throws std::invalid_argument
  /// when the outline crosses itself.
  static MeshData Extrusion(const std::vector<eng::Vec2>& outline, float depth, float smoothAngle);
};

}  // namespace content
