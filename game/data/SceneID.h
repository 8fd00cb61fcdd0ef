#pragma once
// The scene table ids the game loads by name.
#include <cstdint>

namespace mossgrove {

class SceneID {
 public:
  static constexpr uint32_t HOME_SCENE = 1;
  static constexpr uint32_t GAME_SCENE = 2;
};

}  // namespace mossgrove
