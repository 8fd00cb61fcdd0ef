#include "game/core/SceneFactory.h"

namespace mossgrove::SceneFrameWork {

void SceneFactory::BeginSwitch() {
  // Controllers disposed at an earlier switch are no longer on any call stack.
  std::vector<std::unique_ptr<BaseSceneController>> old;
  old.swap(s_retired);
  old.clear();
  if (t) {
    // Current() reads null while the controller disposes, as it does once it has gone.
    std::unique_ptr<BaseSceneController> current = std::move(t);
    current->Dispose();
    s_retired.push_back(std::move(current));
  }
}

void SceneFactory::Install(std::unique_ptr<BaseSceneController> controller) {
  if (t) {
    controller->Dispose();
    s_retired.push_back(std::move(controller));
    return;
  }
  t = std::move(controller);
}

const GameStatic SceneFactory::s_GameState{"SceneFactory::t", &SceneFactory::Reset,
                                           [] { return t == nullptr && s_retired.empty(); },
                                           eResetOrder::Scenes};

void SceneFactory::Reset() {
  if (t) {
    std::unique_ptr<BaseSceneController> current = std::move(t);
    current->Dispose();
  }
  std::vector<std::unique_ptr<BaseSceneController>> old;
  old.swap(s_retired);
}

}  // namespace mossgrove::SceneFrameWork
