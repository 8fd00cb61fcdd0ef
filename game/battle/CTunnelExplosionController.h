#pragma once
// CTunnelExplosionController makes the placed pieces burst when a run fails. Each press of finish lays a
// hidden breakable stand-in (CTunnelExplosionEntity) on every placed piece; the battle's explosion state
// hides the pieces, shows the stand-ins and sends four cutting planes through the board's centre, one per
// fixed step, which cut the stand-ins into wedges that drift apart. A retry (Clear) removes the stand-ins
// and their fragments and shows the pieces again where they were. A controller of the registry, removed
// with the battle.
//
// The planes all contain the world forward axis and pass through the board centre, at 0°, 45°, 90° and
// 135° about it.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/core/IController.h"

namespace mossgrove {

class CTunnelExplosionEntity;

class CTunnelExplosionController : public IController {
 public:
  static constexpr int kCutSteps = 4;
  static constexpr float kCutAngleStep = 45.0f;

  CTunnelExplosionController();
  ~CTunnelExplosionController() override;

  /// Asks for the stand-in's template so that a run failing on the first press still has stand-ins.
  void LoadObjects() override;
  /// A hidden stand-in on every placed piece, at its world place.
  void Create();
  /// Hides the placed pieces, shows the stand-ins and starts the cut.
  void Explosion();
  /// Removes every stand-in with its fragments and shows again every placed piece that still exists.
  void Clear();
  void Dispose() override;

  /// The cutting plane from `start` to `end`: through their midpoint, its normal across the line and the
  /// world forward axis.
  eng::GameObject* CreateCutPlane(eng::Vec3 start, eng::Vec3 end);

  float CutPlaneSize = 10.0f;
  bool ShowDebug = true;

  const std::vector<std::unique_ptr<CTunnelExplosionEntity>>& Explosions() const { return m_Explosions; }
  /// The object under which the stand-ins and their fragments lie, or null.
  eng::GameObject* Holder() const { return m_Holder.get(); }

 private:
  void DoCutStep(int i);
  eng::GameObject* EnsureHolder();

  std::vector<std::unique_ptr<CTunnelExplosionEntity>> m_Explosions;
  eng::ObjectRef<eng::GameObject> m_Holder;
  eng::DisposableGroup m_Cut;
};

}  // namespace mossgrove
