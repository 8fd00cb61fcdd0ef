#pragma once
// CClearHandler rates a cleared run against the player's record for the current course: a route not run
// before earns an apple while the course has apples left (45), and the medals reward the third apple
// (Blue), a route as long as the course's longest road (Purple) and finding every route (Red). The battle's
// clear state calls Process once per clear and hands the result to the clear screen. It changes the
// player record in memory only; the record is saved when the game scene is left.
//
// The route is the ball's path as node ids in running order (the start node first, the apple's node
// last). Statuses come in the order Exists or OverApple, GetMedal1, GetMedal2, GetMedal3; Normal is there
// exactly when no medal was earned. No state of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/battle/eClearStatus.h"

namespace mossgrove {

class CClearHandler {
 public:
  /// Apples a course gives at most, and routes its record keeps at most.
  static constexpr int32_t kMaxApplePerCourse = 45;
  static constexpr size_t kMaxPatternPerCourse = 45;

  /// Rates a clear of the current course (CStageCourseModel) by `route` against the record held by
  /// CPlayerData. A tutorial course earns and records nothing: [Normal]. Without a current course, a
  /// player record, its stage or course entry, or with an empty route, the failure is logged, nothing
  /// changes and the answer is [Normal].
  static std::vector<eClearStatus> Process(const std::vector<uint32_t>& route);
};

}  // namespace mossgrove
