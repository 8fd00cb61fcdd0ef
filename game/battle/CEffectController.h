#pragma once
// CEffectController plays the game scene's named one-shot visual effects ("FX_Stars" when the ball
// reaches the apple) from a small pool per effect: PlayEffect shows a copy at a place and gives it back
// after its duration of game time. A controller of the registry, loaded with the battle and removed with
// it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "game/core/IController.h"

namespace mossgrove {

class CEffectEntity;

class CEffectController : public IController {
 public:
  CEffectController();
  ~CEffectController() override;

  /// Loads "FX_Stars".
  void LoadObjects() override;
  /// Makes and starts loading the effect of that name, once.
  void LoadObject(const std::string& effectName);
  /// Shows a copy of a loaded effect at `position` for `duration` seconds of game time. Unknown or not
  /// yet loaded effects show nothing.
  void PlayEffect(const std::string& effectName, eng::Vec3 position, float duration);
  void Dispose() override;

  CEffectEntity* GetEffect(const std::string& effectName) const;

 private:
  std::map<std::string, std::unique_ptr<CEffectEntity>> m_Effects;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
