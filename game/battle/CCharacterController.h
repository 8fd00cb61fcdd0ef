#pragma once
// CCharacterController owns the ball of the battle (CCharacterEntity): it loads it with the board, shows
// it, puts it back for a retry, and starts the run of the ball-move state, which first lays the "LoseZone"
// under the board (a flat trigger box; a ball that falls into it loses). A controller of the registry,
// destroyed with the board when the game scene is left.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/core/IController.h"

namespace mossgrove {

class CCharacterEntity;

class CCharacterController : public IController {
 public:
  /// The lose zone: a box trigger of this size, this far below the board root.
  static inline const eng::Vec3 kLoseZoneSize{1.0f, 0.1f, 1.0f};
  static inline const eng::Vec3 kLoseZonePosition{0.0f, -0.5f, 0.0f};

  CCharacterController();
  ~CCharacterController() override;

  /// Makes the ball of the player's chosen character and starts loading it; nothing when a ball exists.
  void LoadObjects() override;
  /// The ball-move state's run: a new lose zone, then the ball's Move.
  void BeginMoveCharacter();
  /// A new "LoseZone" under the board root; a "Ball" object entering it loses the run.
  void CreateTrigger();
  void ShowBall();
  void Retry();
  void Dispose() override;

  std::unique_ptr<CCharacterEntity> character;
  /// The latest lose zone, or null.
  eng::GameObject* LoseZone() const { return m_LoseZone.get(); }

 private:
  eng::ObjectRef<eng::GameObject> m_LoseZone;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
