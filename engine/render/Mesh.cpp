/*
 * Holds geometry on the CPU and raises a version with each change, against which the uploaded GPU
 * copy can be compared. The setters take their arrays by value and move them in, without checking
 * them against each other; subMeshes and RecalculateNormals deal with ranges and indices that do
 * not fit.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/render/detail/GpuGarbage.h"

namespace eng {

Mesh::~Mesh() {
  // The GL names are queued with the context they belong to instead of being deleted here, so
  // destroying a mesh makes no GL call itself.
  detail::QueueGpuDelete(detail::GpuKind::VertexArray, m_gpu.vao, m_gpu.context);
  detail::QueueGpuDelete(detail::GpuKind::Buffer, m_gpu.vbo, m_gpu.context);
  detail::QueueGpuDelete(detail::GpuKind::Buffer, m_gpu.ibo, m_gpu.context);
}

// The members not listed start fresh: no GPU names, version 1 and a content id of its own. A new
// geometry field must be added to this list or copies lose it.
Mesh::Mesh(const Mesh& o)
    : m_name(o.m_name),
      m_positions(o.m_positions),
      m_normals(o.m_normals),
      m_uvs(o.m_uvs),
      m_colors(o.m_colors),
      m_indices(o.m_indices),
      m_subMeshes(o.m_subMeshes),
      m_topology(o.m_topology),
      m_bounds(o.m_bounds) {}

void Mesh::SetPositions(std::vector<Vec3> p) {
  m_positions = std::move(p);
  RecalculateBounds();
  ++m_version;
}
void Mesh::SetNormals(std::vector<Vec3> n) {
  m_normals = std::move(n);
  ++m_version;
}
void Mesh::SetUvs(std::vector<Vec2> uv) {
  m_uvs = std::move(uv);
  ++m_version;
}
void Mesh::SetColors(std::vector<Color32> c) {
  m_colors = std::move(c);
  ++m_version;
}
void Mesh::SetIndices(std::vector<uint32_t> i, MeshTopology topology) {
  m_indices = std::move(i);
  m_topology = topology;
  ++m_version;
}

void Mesh::Clear() {
  m_positions.clear();
  m_normals.clear();
  m_uvs.clear();
  m_colors.clear();
  m_indices.clear();
  m_subMeshes.clear();
  // The name and the topology survive a Clear.
  m_bounds = Bounds{};
  ++m_version;
}

std::vector<SubMesh> Mesh::subMeshes() const {
  const auto total = static_cast<uint32_t>(m_indices.size());
  if (m_subMeshes.empty()) return {SubMesh{0, total}};
  std::vector<SubMesh> out;
  for (SubMesh s : m_subMeshes) {
    // Cutting the start first keeps total - first from wrapping below zero. With 10 indices, a run
    // of 6 from 8 becomes 2 from 8, and a run from 12 becomes empty.
    const uint32_t first = std::min(s.firstIndex, total);
    out.push_back(SubMesh{first, std::min(s.indexCount, total - first)});
  }
  return out;
}

void Mesh::SetSubMeshes(std::vector<SubMesh> runs) {
  m_subMeshes = std::move(runs);
  ++m_version;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(m_positions.size(), Vec3(0.0f));
  if (m_topology == MeshTopology::Triangles) {
    for (size_t t = 0; t + 2 < m_indices.size(); t += 3) {
      const uint32_t a = m_indices[t], b = m_indices[t + 1], c = m_indices[t + 2];
      if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
      // Left-handed world with clockwise front faces: (b - a) × (c - a) points out of the front.
      const Vec3 f = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
      // The cross product is as long as twice the triangle's area, so adding it unnormalised gives
      // larger triangles more weight.
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  }
  for (Vec3& v : n) {
    const float len = glm::length(v);
    // Vertices no triangle uses, cancelled sums and line meshes have no direction to normalise, so
    // they get up.
    v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
  }
  m_normals = std::move(n);
  ++m_version;
}

void Mesh::RecalculateBounds() {
  if (m_positions.empty()) {
    m_bounds = Bounds{};
    return;
  }
  Vec3 mn = m_positions[0], mx = m_positions[0];
  for (const Vec3& p : m_positions) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  m_bounds = Bounds::FromMinMax(mn, mx);
}

}  // namespace eng
