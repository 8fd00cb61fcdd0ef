#pragma once
// IServerFileManager is the content-server update as the init scene sees it: start fetching the data files
// (and pictures) the server holds, and a stream that fires once when the fetch has finished, however it
// went. The content-server module provides it (InitSceneController::SetServerFileManagerFactory).
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace mossgrove {

class IServerFileManager {
 public:
  virtual ~IServerFileManager() = default;
  virtual void StartLoadFiles() = 0;
  virtual void Dispose() = 0;
  eng::Subject<eng::Unit> OnLoadComplete;
};

}  // namespace mossgrove
