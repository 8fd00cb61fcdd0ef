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
//
// A stand-in looks like its piece: its template's own parts are switched off and a copy of the piece's
// meshes, with the piece's materials, is made breakable in their place; the cut faces are drawn with the
// piece's lining, so a wedge reads as a cut through the tube. The fragments fade out over the second
// before the lose screen.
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
  /// How the fragments drift (as the stand-in template's parts do) and when and how quickly they fade.
  static constexpr float kSpread = 0.3f, kSpin = 50.0f, kSettle = 3.5f;
  static constexpr float kFadeDelay = 0.8f, kFadeDuration = 1.0f;
  /// The name of the piece material that lines a tube's inside; it draws the cut faces.
  static constexpr const char* kLiningMaterial = "Inner";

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
  /// Puts a breakable copy of `piece`'s meshes in place of the stand-in `standIn`'s own parts.
  static void DressAsPiece(eng::GameObject* standIn, const eng::GameObject* piece);
  /// Every fragment's colour at `alpha` (the materials switched to blending first).
  void SetFragmentsAlpha(float alpha);

  std::vector<std::unique_ptr<CTunnelExplosionEntity>> m_Explosions;
  eng::ObjectRef<eng::GameObject> m_Holder;
  eng::DisposableGroup m_Cut;
  eng::DisposableGroup m_Fade;
};

}  // namespace mossgrove
