#include "game/battle/IBattleScreens.h"

namespace mossgrove {

const GameStatic CBattleScreens::s_GameState{
    "CBattleScreens::s_Screens",
    // Only the installed screens are put back: the do-nothing `none` keeps no state of its own.
    &CBattleScreens::Reset, [] { return !Slot(); }};

void CBattleScreens::Install(std::unique_ptr<IBattleScreens> screens) {
  Slot() = std::move(screens);
}

void CBattleScreens::Reset() {
  Slot().reset();
}

}  // namespace mossgrove
