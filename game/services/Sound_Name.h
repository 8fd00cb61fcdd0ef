#pragma once
// Sound_Name holds the ids of every sound: two music tracks and seventeen effects, each id equal to its own
// name. A sound's package is "resources/sound/<id>.x".
#include <array>
#include <string_view>

namespace mossgrove {

class Sound_Name {
 public:
  static constexpr const char* BGM_01 = "BGM_01";  // home
  static constexpr const char* BGM_02 = "BGM_02";  // play
  static constexpr const char* SE_01 = "SE_01";    // an ordinary button
  static constexpr const char* SE_02 = "SE_02";    // an opened course is chosen
  static constexpr const char* SE_03 = "SE_03";    // the home cube snaps to a face
  static constexpr const char* SE_04 = "SE_04";    // a character is chosen
  static constexpr const char* SE_05 = "SE_05";    // the "Go" of the ready-go count
  static constexpr const char* SE_06 = "SE_06";    // a piece is put on a node
  static constexpr const char* SE_07 = "SE_07";    // the delete button takes a piece back
  static constexpr const char* SE_08 = "SE_08";    // a piece is turned
  static constexpr const char* SE_09 = "SE_09";    // a piece has finished moving
  static constexpr const char* SE_10 = "SE_10";    // the finish button
  static constexpr const char* SE_11 = "SE_11";    // the ball's run (loops)
  static constexpr const char* SE_12 = "SE_12";    // the ball clears the course
  static constexpr const char* SE_13 = "SE_13";    // the ball is lost
  static constexpr const char* SE_14 = "SE_14";    // never played
  static constexpr const char* SE_15 = "SE_15";    // the lose screen opens
  static constexpr const char* SE_16 = "SE_16";    // the clear jingle
  static constexpr const char* SE_17 = "SE_17";    // a guide page slides

  /// The seventeen effects, in order: what the init scene caches.
  static constexpr std::array<const char*, 17> Effects = {SE_01, SE_02, SE_03, SE_04, SE_05, SE_06,
                                                          SE_07, SE_08, SE_09, SE_10, SE_11, SE_12,
                                                          SE_13, SE_14, SE_15, SE_16, SE_17};
};

}  // namespace mossgrove
