#pragma once
// What the result screens (clear and lose) share: leaving the course for another scene, and whether the
// course after this one may be played. Replay, Next and Home hide the board for leaving and load their
// scene; the delayed loads are plain timers that belong to no screen, so they run even when the screen
// that asked for them is closed or destroyed.
#include <cstdint>

namespace mossgrove {

class CResultFlow {
 public:
  static constexpr float kLeaveDelay = 0.5f;

  /// Hides the board for leaving (the display mode's Hide).
  static void HideBoard();
  /// The game scene again (same course) after 0.5 s.
  static void ReplayLater();
  /// After 0.5 s the current course's next course becomes current, then the game scene loads.
  static void NextLater();
  /// The home scene after 0.5 s, or at once.
  static void HomeLater();
  static void HomeNow();
  /// `next` becomes the current course (when it is one of the course table) and the game scene loads.
  static void PlayCourseNow(uint32_t next);
  /// The one rule of both result screens' Next: never on the last course (Constants::LAST_COURSE), and
  /// otherwise the stage rule below for the course's NextCourse.
  static bool NextOffered(uint32_t courseId, uint32_t nextCourse);
  /// The stage rule of Next: the player's StageClearID reaches the next course's stage (its StageID in the
  /// course table). A next course that is not in the course table (0 on the last course) is never offered.
  static bool NextCourseOpen(uint32_t nextCourse);
};

}  // namespace mossgrove
