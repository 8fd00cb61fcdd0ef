#pragma once
// ResourceInfo is one request of the loader: who asked (interim tag), for which path, with which flags,
// and where it stands. LoadHelper owns the active ones; a loading job reads their progress.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/content/Asset.h"

namespace eng {
class FileRead;
}

namespace mossgrove {

enum class eLoadState {
  LOADSTATE_NONE = 0,
  LOADSTATE_READY = 1,
  LOADSTATE_ENCRYPT = 2,
  LOADSTATE_DOING = 3,
  LOADSTATE_INIT = 4,
  LOADSTATE_COMPLETE = 5,
};

enum class eLoadLevelState { None = 0, Start = 1, Loading = 2, Completed = 3 };

enum class eLoadPriority { Normal, High };

using AssetCallback = std::function<void(const std::string& interim, AssetPtr asset)>;

struct ResourceInfo {
  std::string interim;
  std::string originPath;
  std::string url;
  eLoadPriority priority = eLoadPriority::Normal;
  AssetCallback asset;
  eLoadState loadState = eLoadState::LOADSTATE_NONE;
  AssetPtr obj;
  float progress = 0;
  uint8_t byErrorCount = 0;
  eLoadLevelState levelState = eLoadLevelState::None;
  std::shared_ptr<eng::FileRead> wwwRequest;
  bool bDeterministic = false;
  bool bSaveInMemory = true;
};

}  // namespace mossgrove
