/*
 * Opens and closes the collecting window through the loading manager, which may be absent:
 * starting then logs an error and ending does nothing.
 */
#include "game/content/ClientInitLoading.h"

#include "engine/core/Log.h"
#include "game/content/LoadingManager.h"

namespace mossgrove {

void ClientInitLoading::StartLoading() {
  if (LoadingManager* m = LoadingManager::Instance()) {
    m->StartAddUrl(this, 8, true);
  } else {
    eng::LogError("ClientInitLoading: there is no loading manager");
  }
}

void ClientInitLoading::EndLoading() {
  if (LoadingManager* m = LoadingManager::Instance()) m->EndAddUrl();
}

}  // namespace mossgrove
