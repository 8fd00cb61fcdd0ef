#pragma once
// MeshCollider is a triangle mesh (or, when convex is set, the mesh's convex hull). Ray and line casts
// hit either form; trigger overlap needs the other collider to be convex (two plain meshes never touch).
// The mesh data is shared with the template the collider was copied from.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace eng {

class MeshCollider : public Copyable<MeshCollider, Collider> {
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : m_mesh(std::move(mesh)) {}

  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return m_mesh; }
  /// A null or empty mesh makes a collider that nothing hits.
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    MarkShapeChanged();
  }
  bool convex() const { return m_convex; }
  void SetConvex(bool convex) {
    m_convex = convex;
    MarkShapeChanged();
  }

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderKind::Mesh;
    s.mesh = m_mesh;
    s.convex = m_convex;
    return s;
  }

 private:
  std::shared_ptr<const CollisionMesh> m_mesh;
  bool m_convex = false;
};

}  // namespace eng
