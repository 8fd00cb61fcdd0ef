/*
 * Resets the installed screens to none; an empty showMiniLoading counts as already reset.
 */
#include "game/services/CStatusScreens.h"

namespace mossgrove {

const GameStatic CStatusScreens::s_GameState{"CStatusScreens::s_screens", [] { s_screens = Screens{}; },
                                             [] { return !s_screens.showMiniLoading; }};

}  // namespace mossgrove
