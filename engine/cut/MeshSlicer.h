#pragma once
// MeshSlicer cuts a triangle mesh in two along a plane: every triangle goes to the side it lies on, those
// the plane crosses are split, and the open face each side is left with is filled (the cap, see
// CapTriangulator). A plain function on mesh data, with no scene objects; Breakable is its scene side.
//
// What comes out: two new meshes in the source's own coordinates, each with the source's sub-meshes in the
// same order (so the same materials draw them) followed by one more sub-mesh, the cap. Split vertices take
// the normal, texture coordinate and colour of the edge they lie on; cap vertices face out of their half
// (against the normal on the above side, along it below) and have texture coordinates in the plane, in mesh
// units. Faces keep the engine's winding (clockwise seen from outside), so a closed source gives two closed
// halves whose volumes add up to the source's.
//
// Points closer to the plane than a millionth of the mesh's size count as lying on it, so a plane through
// vertices or along edges cuts cleanly, without slivers. The source is never changed. Costs O(triangles)
// plus the cap's O(n²) in the points of the cut outline.
#include <cstddef>
#include <memory>
#include <optional>

#include "engine/cut/SlicePlane.h"
#include "engine/render/Mesh.h"

namespace eng::cut {

struct SliceResult {
  /// The part on the side the plane's normal points to.
  std::shared_ptr<Mesh> above;
  std::shared_ptr<Mesh> below;
  /// Closed outlines and holes found in the cut, and cut lines that did not close (a mesh with openings
  /// there); an open line gets no cap.
  size_t capLoops = 0;
  size_t openChains = 0;
};

class MeshSlicer {
 public:
  /// The two halves; none when the plane misses (no triangle of the mesh reaches strictly past it on both
  /// sides) or the mesh is not made of triangles.
  static std::optional<SliceResult> Slice(const Mesh& mesh, const SlicePlane& plane);
};

}  // namespace eng::cut
