#include "game/core/SceneFactory.h"

namespace mossgrove::SceneFrameWork {

void SceneFactory::BeginSwitch() {
  // Controllers disposed at an earlier switch are no longer on any call stack.
  std::vector<BaseSceneController*> old;
  old.swap(s_retired);
  for (BaseSceneController* c : old) delete c;
  if (t) {
    BaseSceneController* current = t;
    t = nullptr;
    current->Dispose();
    s_retired.push_back(current);
  }
}

void SceneFactory::Install(std::unique_ptr<BaseSceneController> controller) {
  if (t) {
    controller->Dispose();
    s_retired.push_back(controller.release());
    return;
  }
  t = controller.release();
}

const GameStatic SceneFactory::s_GameState{"SceneFactory::t", &SceneFactory::Reset,
                                           [] { return t == nullptr && s_retired.empty(); },
                                           eResetOrder::Scenes};

void SceneFactory::Reset() {
  if (t) {
    BaseSceneController* current = t;
    t = nullptr;
    current->Dispose();
    delete current;
  }
  std::vector<BaseSceneController*> old;
  old.swap(s_retired);
  for (BaseSceneController* c : old) delete c;
}

}  // namespace mossgrove::SceneFrameWork
