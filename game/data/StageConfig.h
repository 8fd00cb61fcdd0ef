#pragma once
// Colour of each stage (hexadecimal RRGGBB) by stage number; index 0 holds the empty text. Read through
// Utility::HexToColor by the home screen and the course apple.
#include <array>

namespace mossgrove {

class StageConfig {
 public:
  static constexpr std::array<const char*, 7> Colors{"",       "B4DD43", "F4CF19", "F99D30",
                                                     "FA6E35", "FC4F32", "F93838"};
};

}  // namespace mossgrove
