#pragma once
// CAccelerationPieceEntity is the acceleration piece: a plain tunnel by its openings and in every
// behaviour, marked by its chevrons, the child "SpeedUp", which it keeps. Made by CTunnelController for
// blocks of type Acceleration.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/board/CTunnelEntity.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class CAccelerationPieceEntity : public CTunnelEntity {
 public:
  using CTunnelEntity::CTunnelEntity;

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;

  /// The chevrons (null when the template has no "SpeedUp" child).
  eng::GameObject* AccelerationMesh() const { return m_AccelerationMesh.get(); }

 private:
  eng::ObjectRef<eng::GameObject> m_AccelerationMesh;
};

}  // namespace mossgrove
