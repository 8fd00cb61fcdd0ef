#pragma once
// CMapController owns the board of a battle: it makes the board root "Root" (every node, link line, piece,
// tray model and the apple hang below it), has the node and piece controllers build their parts in order,
// and tears everything down when the game scene ends. The camera that looks at the board is the battle's
// (CBattleController makes it, loads it after the board and hands it the node centre when the battle
// begins), so the board never names the camera above it. A controller of the registry; the battle
// controller calls LoadObjects and (through the registry) Dispose.
//
// The ball (CCharacterController) and the apple (CApplelEntity) join this controller with the battle:
// LoadObjects will load them after the pieces, and Dispose destroy them after the pieces. Until then the
// goal of the ball's route is read straight from the course's end node, which is the node the apple
// stands on.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/IController.h"

namespace mossgrove {

class CNodeController;
class CTunnelController;
class CBaseBlockController;

class CMapController : public IController {
 public:
  CMapController();
  ~CMapController() override = default;

  /// The board root, named "Root". One-finger and two-finger board turns rotate it.
  static inline eng::ObjectRef<eng::GameObject> Root;
  /// The parent of Root, supplied by the display mode when it is entered; zoom moves it.
  static inline eng::ObjectRef<eng::GameObject> ARGameRoot;

  /// Makes Root, then loads the nodes and the pieces, in that order. The tray is loaded later, once the
  /// display mode's objects exist (CBaseBlockController::LoadObjects).
  void LoadObjects() override;
  /// Destroys Root with everything below it, then the node, piece and tray controllers.
  void Dispose() override;

  /// World position of ARGameRoot plus the node centre (a plain sum); the node centre alone without
  /// ARGameRoot.
  static eng::Vec3 GetRealCenterNode();
  /// Makes `root` the board's AR game root and parents Root under it, keeping Root's local placement.
  static void SetARGameRoot(eng::GameObject* root);

 private:
  CNodeController* m_NodeController = nullptr;
  CTunnelController* m_PieceController = nullptr;
  CBaseBlockController* m_BaseBlockController = nullptr;
};

}  // namespace mossgrove
