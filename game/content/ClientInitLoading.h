#pragma once
// ClientInitLoading is the init scene's job: it collects the requests for the data tables, the UI element
// templates and the window manager's screens (8 requests advanced per loader tick) and completes when all
// of them have arrived or failed. Owned by InitSceneController.
#include "game/content/LoadingBase.h"

namespace mossgrove {

class ClientInitLoading : public LoadingBase {
 public:
  /// Becomes the loading manager's current job and starts collecting.
  void StartLoading();
  /// Stops collecting; the job completes once what it collected has arrived.
  void EndLoading();
};

}  // namespace mossgrove
