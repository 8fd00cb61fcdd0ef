#pragma once
// The battle's enumerations: the twelve states of CBattleController, the game status that the camera and
// the screens watch (Playing exactly while the puzzle state is current), and the puzzle status that the
// ball sets when it reaches the apple.
namespace mossgrove {

enum class eBattleState {
  Begin = 0,
  Puzzle = 1,
  Pause = 2,
  Glow = 3,
  ShowBall = 4,
  BallMove = 5,
  Explosion = 6,
  Clear = 7,
  Lose = 8,
  Cooldown = 9,
  Replay = 10,
  Retry = 11,
};

enum class eGameStatus { None = 0, Playing = 1, Clear = 2, Lose = 3 };

enum class ePuzzleStatus { NotCompleted = 0, Clear = 1, Lose = 2 };

/// The state's name as written in the enumeration ("Puzzle"), for log lines and test messages.
const char* BattleStateName(eBattleState state);

}  // namespace mossgrove
