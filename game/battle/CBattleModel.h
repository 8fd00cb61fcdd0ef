#pragma once
// CBattleModel holds the battle's watched values: the time left (set, never counted down), the puzzle
// status the ball sets when it reaches the apple, whether a placed piece is being dragged, and the game
// status that is Playing exactly while the battle is in its puzzle state. Screens, the camera handlers and
// the board read them. It lives in the model registry; the four values are class-wide (one set for the
// process), made anew by each construction and dropped by Dispose, so a value read between two battles is
// absent rather than stale.
#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "game/battle/eBattleState.h"
#include "game/core/IModel.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CBattleModel : public IModel {
 public:
  CBattleModel();
  ~CBattleModel() override;

  /// The values, or null when no battle model exists (before the first construction, after Dispose).
  static eng::ReactiveProperty<float>* TimeLeft() { return s_TimeLeft.get(); }
  static eng::ReactiveProperty<ePuzzleStatus>* PuzzleStatus() { return s_PuzzleStatus.get(); }
  static eng::ReactiveProperty<bool>* IsPiceMoving() { return s_IsPiceMoving.get(); }
  static eng::ReactiveProperty<eGameStatus>* GameStatus() { return s_GameStatus.get(); }

  /// Plain reads with neutral answers when the values are absent.
  static eGameStatus CurrentGameStatus();
  static ePuzzleStatus CurrentPuzzleStatus();

  /// Writes the puzzle status (observers hear only a change).
  static void SetStatus(ePuzzleStatus status);
  static void SetGameStatus(eGameStatus status);
  static void SetPiceMoving(bool moving);
  /// TimeLeft = time (the course's Time), at the battle's start and on each retry.
  static void InitTimeLeft(float time);
  /// Subtracts delta, held at 0; answers whether time remains. True when there is no value.
  static bool ReduceTimeLeft(float delta);

  void Dispose() override;

 private:
  static inline std::unique_ptr<eng::ReactiveProperty<float>> s_TimeLeft;
  static inline std::unique_ptr<eng::ReactiveProperty<ePuzzleStatus>> s_PuzzleStatus;
  static inline std::unique_ptr<eng::ReactiveProperty<bool>> s_IsPiceMoving;
  static inline std::unique_ptr<eng::ReactiveProperty<eGameStatus>> s_GameStatus;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
