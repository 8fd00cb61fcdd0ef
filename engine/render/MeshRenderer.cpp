/*
 * Turns the mesh of the neighbouring MeshFilter into one draw item per sub-mesh. The filter is
 * looked up anew on each call, so one that is added, removed or given another mesh takes effect
 * without any notice to this class.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace eng {

MeshFilter* MeshRenderer::filter() const {
  return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
}

bool MeshRenderer::hasBounds() const {
  MeshFilter* f = filter();
  return f && f->sharedMesh() && f->sharedMesh()->vertexCount() > 0;
}

Bounds MeshRenderer::worldBounds() const {
  MeshFilter* f = filter();
  if (!f || !f->sharedMesh()) return Bounds{};
  // A filter is found only through the game object.
  return f->sharedMesh()->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  MeshFilter* f = filter();
  if (!f || !f->sharedMesh()) return;
  const Mesh& mesh = *f->sharedMesh();
  const Mat4& model = transform()->localToWorldMatrix();
  // One distance from the centre of the whole mesh serves every sub-mesh, so distance alone never
  // orders them among themselves.
  const Vec3 center = mesh.bounds().Transformed(model).center;
  const float distance = view.orthographic ? glm::dot(center - view.position, view.forward)
                                           : glm::length(center - view.position);
  const std::vector<SubMesh> runs = mesh.subMeshes();
  for (size_t i = 0; i < runs.size(); ++i) {
    const Material* m = MaterialAt(i);
    // A sub-mesh without a material or without indices yields no item; the others still draw.
    if (!m || runs[i].indexCount == 0) continue;
    DrawItem d;
    d.mesh = &mesh;
    d.firstIndex = runs[i].firstIndex;
    d.indexCount = runs[i].indexCount;
    d.material = m;
    d.model = model;
    d.queue = m->renderQueue();
    d.sortingOrder = sortingOrder();
    d.distance = distance;
    d.renderer = this;
    out.push_back(d);
  }
}

}  // namespace eng
