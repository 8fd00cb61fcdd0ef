#pragma once
// The preference keys of the player record.
namespace mossgrove {

class PlayerPrefKey {
 public:
  /// The record as JSON text.
  static constexpr const char* PLAYER_DATA = "com.brightfold.mossgrove.PLAYER_DATA";
  /// Integer 1 once a record has been saved; absent before.
  static constexpr const char* PLAYER_DATA_HASDATA = "com.brightfold.mossgrove.PLAYER_DATA_HASDATA";
  /// Non-zero once the first start has sent the player into the first tutorial course.
  static constexpr const char* PLAYER_FIRST = "com.brightfold.mossgrove.FIRST";
};

}  // namespace mossgrove
