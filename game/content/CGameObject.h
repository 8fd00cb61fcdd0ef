#pragma once
// CGameObject is the base of every board and home entity: a loadable object whose scene object is a copy
// of an object template under "resources/prefab/". Entities override LoadObjectCompleted, call this
// class's completion first, then do their own set-up.
#include "game/content/BaseObject.h"

namespace mossgrove {

class CGameObject : public BaseObject {
 public:
  explicit CGameObject(std::string sPath);

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  /// Asks the loader for the template (completes at once when it is in memory).
  void LoadObject() override;
  void DestroyObject(eObjectDestroyType type) override { BaseObject::DestroyObject(type); }
  virtual void SetTranform(eng::Vec3 vPos, eng::Quat qRotation);
  /// Replaces the template path; before LoadObject only.
  virtual void SetPath(std::string sPath) { m_path = std::move(sPath); }
};

/// SceneObject is the loadable object of a whole scene: its asset is the opened scene's root object,
/// taken as it is (no copy).
class SceneObject : public BaseObject {
 public:
  explicit SceneObject(std::string fileName);
  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void LoadObject() override;
};

}  // namespace mossgrove
