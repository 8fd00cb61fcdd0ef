#pragma once
// Primitives builds the simple meshes the engine's own test scenes, placeholders and effects use: a cube,
// a UV sphere, a quad, a ground plane and a cylinder. Each call makes a new mesh the caller owns; faces
// wind clockwise seen from outside (the front), the world being left-handed.
#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

class Primitives {
 public:
  /// A cube of the given edge length centred on the origin, with flat face normals.
  static std::shared_ptr<Mesh> Cube(float size = 1.0f);
  /// A sphere of the given radius; `segments` around (at least 3), `rings` from pole to pole (at least 2).
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// A 1 × 1 quad in the xy plane facing -z (towards a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad(float size = 1.0f);
  /// A flat square in the xz plane facing up, `size` on a side.
  static std::shared_ptr<Mesh> Plane(float size = 10.0f);
  /// An upright cylinder (y axis) with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
};

}  // namespace eng
