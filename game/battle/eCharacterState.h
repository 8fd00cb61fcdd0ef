#pragma once
// The ball's three states: waiting at the start node, running along the route, and lost.
namespace mossgrove {

enum class eCharacterState { Idle = 0, Move = 1, Die = 2 };

}  // namespace mossgrove
