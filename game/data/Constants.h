#pragma once
// The game's named numbers, colours and version text, shared by the board, the battle, the tray and the
// character choice.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace mossgrove {

class Constants {
 public:
  /// Node positions: one authoring unit is 0.05 board units.
  static constexpr float SCALE = 0.05f;
  static constexpr float WAIT_FIRST = 2.0f;
  static constexpr int WAIT_BEGIN = 3;
  static constexpr float WAIT_GLOW = 3.0f;
  static constexpr int WAIT_BALL = 3;
  static constexpr float WAIT_WIN = 2.5f;
  static constexpr float WAIT_ESPlOSION = 2.0f;
  static constexpr float DISTANCE_EXPLOSION = 0.1f;
  static constexpr float TIME_CHECK_EXPLOSION = 0.2f;
  /// Default tint of blocks.
  static constexpr eng::Color WhiteColor{1.0f, 1.0f, 1.0f, 0.8f};
  /// Tint of nodes that already hold a piece while a piece is being placed (80 of 255).
  static constexpr eng::Color GrayColor{0.3137255f, 0.3137255f, 0.3137255f, 1.0f};
  /// Medals needed for character 0, 1 and 2.
  static constexpr std::array<int32_t, 3> CharacterMedalRequired{0, 6, 20};
  static constexpr const char* version = "1.0.1";

  /// The last course of the game (stage 6, place 6): its result screens never offer Next.
  static constexpr uint32_t LAST_COURSE = 66;
  /// The tutorial (TutorialID, its first row) whose pieces turn only about the board's vertical axis, and
  /// the one (the first course's) whose pieces turn only about the axis nearest the camera's right.
  static constexpr uint32_t TUTORIAL_TURN_ONLY_Y = 901;
  static constexpr uint32_t TUTORIAL_TURN_ONLY_X = 1;
  /// On a tutorial course the pieces with these ids (GameID) stand a quarter turn about the vertical axis.
  static constexpr std::array<int32_t, 2> TUTORIAL_QUARTER_TURNED_PIECES{2, 4};
};

}  // namespace mossgrove
