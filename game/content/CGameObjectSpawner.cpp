/*
 * Serves CGameObjects from one shared pool, taking an inactive one for the path if there is one
 * and otherwise loading a new one.
 */
#include "game/content/CGameObjectSpawner.h"

#include "game/util/GameState.h"

namespace mossgrove {

PoolManager<CGameObject>& CGameObjectSpawner::Pool() {
  static PoolManager<CGameObject> _pool;
  return _pool;
}

eng::Observable<std::shared_ptr<CGameObject>> CGameObjectSpawner::GetCache(const std::string& path) {
  using Ptr = std::shared_ptr<CGameObject>;
  return eng::Observable<Ptr>([path](std::function<void(const Ptr&)> next) {
    if (Ptr pooled = Pool().GetNotActive(path)) {
      pooled->SetActive(true);
      next(pooled);
      return eng::Disposable();
    }
    auto obj = std::make_shared<CGameObject>(path);
    // The object stores this callback, so capturing a shared pointer would make it own itself and
    // never be freed.
    std::weak_ptr<CGameObject> weak = obj;
    // Shared by all copies of the callback, so a completion that fires again does not deliver
    // twice.
    auto delivered = std::make_shared<bool>(false);
    obj->SetCallBack([weak, next, delivered](eng::GameObject*, const std::vector<std::any>&) {
      if (*delivered) return;
      *delivered = true;
      if (auto o = weak.lock()) next(o);
    });
    Pool().Add(path, obj);  // pooled at once, before it has loaded
    // Comes after SetCallBack because a template already in memory completes inside this call.
    obj->LoadObject();
    return eng::Disposable();
  });
}

void CGameObjectSpawner::Dispose() {
  Pool().Dispose();
}

const GameStatic CGameObjectSpawner::s_GameState{"CGameObjectSpawner::_pool", &CGameObjectSpawner::Dispose,
                                                 [] { return Pool().Empty(); }, eResetOrder::Managers};

}  // namespace mossgrove
