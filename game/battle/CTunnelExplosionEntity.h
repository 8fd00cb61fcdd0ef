#pragma once
// CTunnelExplosionEntity is the breakable stand-in of one placed piece ("resources/prefab/effect/
// FX_ExplosionTunnel2.x"): made when the player presses finish, placed where the piece stands, hidden
// as soon as it has loaded until a failed run shows it in the piece's place for the cutting planes to
// break. Owned by CTunnelExplosionController until the next retry or the end of the game scene.
#include "game/content/CGameObject.h"

namespace mossgrove {

class CTunnelExplosionEntity : public CGameObject {
 public:
  static constexpr const char* PATH = "resources/prefab/effect/FX_ExplosionTunnel2.x";

  /// Hidden from the start: SetActive(true) shows it now or as soon as it has loaded.
  CTunnelExplosionEntity() : CGameObject(PATH) { SetActive(false); }
};

}  // namespace mossgrove
