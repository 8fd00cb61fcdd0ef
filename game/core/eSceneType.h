#pragma once
// Kind of a loadable scene, as the scene table stores it (CSVScene::eType) and the scene flow reads it.
#include <cstdint>

namespace mossgrove {

enum class eSceneType : int32_t { HOME = 1, GAME = 2, STORY = 3 };

}  // namespace mossgrove
