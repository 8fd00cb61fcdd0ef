#pragma once
// CBoardGate is what the board asks of the parts of the game scene that sit above it: the tutorial's gate
// (CTutorialController.CheckAction), the battle's state (taps count only in `Puzzle`, board turns only
// while the game status is `Playing`, `IsPiceMoving` while a piece slides), the HUD's delete button and
// the sound manager, and the warp pieces' calls on the HUD's tray lock and on the running ball. The board
// never includes those parts; whoever owns them installs the answers when the game scene is built and resets
// them when it ends. Until something is installed the board behaves as outside any battle and tutorial: every
// action is allowed by the gate, the battle is not in `Puzzle` (taps and board turns do nothing), and the HUD
// and sound calls go nowhere. Main thread only.
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "game/board/eAction.h"
#include "game/data/TableEnums.h"
#include "game/util/GameState.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class CNodeEntity;

class CBoardGate {
 public:
  struct Hooks {
    /// The tutorial's gate: may this action go on (about this object, or none)?
    std::function<bool(eAction, eng::GameObject*)> CheckAction;
    /// Is the battle in its `Puzzle` state?
    std::function<bool()> IsPuzzle;
    /// Is the battle's game status `Playing`?
    std::function<bool()> IsPlaying;
    /// Sets the battle's `IsPiceMoving`.
    std::function<void(bool)> SetPiceMoving;
    /// Shows or hides the HUD's delete button next to the finger.
    std::function<void(eng::Vec3 screenPos, bool show)> ShowDeleteButton;
    /// Plays a sound effect by id ("SE_06").
    std::function<void(std::string_view id)> PlaySound;
    /// The HUD's tray lock: with `b` only the items of `DifpieceType` can be dragged, without it all others.
    std::function<void(bool b, ePieceType DifpieceType)> LockBlockPanel;
    /// The ball touched a warp entrance: sets its `Lock` and answers whether it is on a run.
    std::function<bool()> LockBallInWarp;
    /// 0.5 s later, with an exit: the held ball comes out at `exitNode` and runs on.
    std::function<void(CNodeEntity* exitNode)> WarpBallTo;
    /// 0.5 s later, without an exit: the run ends in the battle's explosion.
    std::function<void()> WarpExplosion;
  };

  /// Replaces every answer at once; hooks left empty take the defaults above.
  static void Install(Hooks hooks);
  /// Back to the defaults (a game scene ended; tests).
  static void Reset();
  static Hooks& hooks() { return s_Hooks; }

  static bool CheckAction(eAction action, eng::GameObject* obj) {
    return s_Hooks.CheckAction ? s_Hooks.CheckAction(action, obj) : true;
  }
  static bool IsPuzzle() { return s_Hooks.IsPuzzle ? s_Hooks.IsPuzzle() : false; }
  static bool IsPlaying() { return s_Hooks.IsPlaying ? s_Hooks.IsPlaying() : false; }
  static void SetPiceMoving(bool moving) {
    if (s_Hooks.SetPiceMoving) s_Hooks.SetPiceMoving(moving);
  }
  static void ShowDeleteButton(eng::Vec3 screenPos, bool show) {
    if (s_Hooks.ShowDeleteButton) s_Hooks.ShowDeleteButton(screenPos, show);
  }
  static void PlaySound(std::string_view id) {
    if (s_Hooks.PlaySound) s_Hooks.PlaySound(id);
  }
  static void LockBlockPanel(bool b, ePieceType DifpieceType) {
    if (s_Hooks.LockBlockPanel) s_Hooks.LockBlockPanel(b, DifpieceType);
  }
  static bool LockBallInWarp() { return s_Hooks.LockBallInWarp ? s_Hooks.LockBallInWarp() : false; }
  static void WarpBallTo(CNodeEntity* exitNode) {
    if (s_Hooks.WarpBallTo) s_Hooks.WarpBallTo(exitNode);
  }
  static void WarpExplosion() {
    if (s_Hooks.WarpExplosion) s_Hooks.WarpExplosion();
  }

 private:
  static inline Hooks s_Hooks;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
