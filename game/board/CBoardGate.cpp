/*
 * Keeps the one shared set of hooks behind the board's outward calls, and registers it as game
 * state together with the way to clear it and the test that it is clear.
 */
#include "game/board/CBoardGate.h"

namespace mossgrove {

const GameStatic CBoardGate::s_GameState{"CBoardGate::s_Hooks", &CBoardGate::Reset, [] {
                                           const Hooks& h = s_Hooks;
                                           // Hooks are tested one by one, so a new hook needs its
                                           // own term here.
                                           return !h.CheckAction && !h.IsPuzzle && !h.IsPlaying &&
                                                  !h.SetPiceMoving && !h.ShowDeleteButton && !h.PlaySound &&
                                                  !h.LockBlockPanel && !h.LockBallInWarp && !h.WarpBallTo &&
                                                  !h.WarpExplosion;
                                         }};

void CBoardGate::Install(Hooks hooks) {
  s_Hooks = std::move(hooks);
}

void CBoardGate::Reset() {
  s_Hooks = Hooks{};
}

}  // namespace mossgrove
