#pragma once
// Other preference names of the game.
namespace mossgrove {

class PlayerPrefName {
 public:
  /// 1 when the content copy has run (nothing writes it; the content folder is read in place).
  static constexpr const char* Resources_Copied = "Resources_Copied";
};

}  // namespace mossgrove
