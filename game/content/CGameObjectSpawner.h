#pragma once
// CGameObjectSpawner hands out loaded CGameObjects by template path, reusing hidden ones from its pool.
#include <memory>
#include <string>

#include "engine/rx/Observable.h"
#include "game/content/CGameObject.h"
#include "game/content/PoolManager.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CGameObjectSpawner {
 public:
  /// A stream that, when subscribed, delivers one loaded CGameObject for `path`: a hidden pooled one made
  /// active again, or a new one once its template has loaded (at once when it is in memory). Disposing the
  /// subscription does not cancel the delivery.
  static eng::Observable<std::shared_ptr<CGameObject>> GetCache(const std::string& path);
  static void Dispose();

 private:
  static PoolManager<CGameObject>& Pool();
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
