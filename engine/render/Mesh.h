#pragma once
// Mesh is triangle (or line) geometry on the CPU: positions, normals, uvs, vertex colours and indices,
// with the GPU buffers made lazily by the renderer the first time the mesh is drawn and again after it
// changes. Meshes are shared (std::shared_ptr) by every MeshFilter that shows them: a template and all
// of its copies draw the same mesh. Editing a mesh changes every object that shows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/ContentId.h"
#include "engine/render/UiDrawList.h"

namespace eng {

enum class MeshTopology : uint8_t { Triangles, Lines };

/// A run of indices drawn with one material (a glTF primitive). Material i draws sub-mesh i.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);  // copies the geometry, not the GPU buffers
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  const std::vector<Vec3>& positions() const { return m_positions; }
  const std::vector<Vec3>& normals() const { return m_normals; }
  const std::vector<Vec2>& uvs() const { return m_uvs; }
  /// Per-vertex colours; empty means white.
  const std::vector<Color32>& colors() const { return m_colors; }
  const std::vector<uint32_t>& indices() const { return m_indices; }
  MeshTopology topology() const { return m_topology; }
  size_t vertexCount() const { return m_positions.size(); }

  /// Setting positions recomputes the bounds. Other arrays shorter than the positions are padded when
  /// the mesh is drawn (normals up, uvs zero, colours white); longer ones are cut.
  void SetPositions(std::vector<Vec3> p);
  void SetNormals(std::vector<Vec3> n);
  void SetUvs(std::vector<Vec2> uv);
  void SetColors(std::vector<Color32> c);
  /// Indices into the positions; any index at or past the vertex count is dropped when drawn.
  void SetIndices(std::vector<uint32_t> i, MeshTopology topology = MeshTopology::Triangles);
  void Clear();

  /// The index runs; without any set, the whole index list is one sub-mesh.
  std::vector<SubMesh> subMeshes() const;
  size_t subMeshCount() const { return m_subMeshes.empty() ? 1 : m_subMeshes.size(); }
  /// Runs past the end of the index list are cut to it.
  void SetSubMeshes(std::vector<SubMesh> runs);

  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return m_bounds; }

  uint64_t version() const { return m_version; }
  /// This object's name for the process's life (a copy has its own).
  const ContentId& contentId() const { return m_contentId; }
  /// Marks the geometry for sending again after direct edits.
  void MarkChanged() { ++m_version; }

  struct GpuState {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t uploadedVersion = 0;
    uint32_t indexCount = 0;
    uint32_t context = 0;  // which GL context the names belong to (0: none yet)
  };
  GpuState& gpu() const { return m_gpu; }

 private:
  std::string m_name;
  std::vector<Vec3> m_positions;
  std::vector<Vec3> m_normals;
  std::vector<Vec2> m_uvs;
  std::vector<Color32> m_colors;
  std::vector<uint32_t> m_indices;
  std::vector<SubMesh> m_subMeshes;
  MeshTopology m_topology = MeshTopology::Triangles;
  Bounds m_bounds;
  uint64_t m_version = 1;
  ContentId m_contentId;
  mutable GpuState m_gpu;
};

}  // namespace eng
