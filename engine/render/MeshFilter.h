#pragma once
// MeshFilter holds the mesh its game object shows; the MeshRenderer on the same object draws it. The mesh
// is shared with the template and every copy (see Mesh).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Copyable<MeshFilter> {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}
  MeshFilter(const MeshFilter& other) : Copyable(other), m_mesh(other.m_mesh) {}

  const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> m_mesh;
};

}  // namespace eng
