#pragma once
// SceneFactory holds the one current scene controller. Create<T>() disposes the current controller first
// and only then constructs the next one (whose constructor starts its loading), so two scenes never load
// at once. A disposed controller is kept until the next switch before it is deleted, because the switch
// is often asked for from inside that controller's own methods (the init scene finishing, a replay from
// the game scene). The factory owns the current and the kept controllers; the program's end calls Reset,
// so none of them is left for the static destruction at exit (where the managers a controller's
// destructor reaches may already be gone). Main thread only.
#include <memory>
#include <vector>

#include "game/core/BaseSceneController.h"
#include "game/util/GameState.h"

namespace mossgrove::SceneFrameWork {

class SceneFactory {
 public:
  template <class T>
  static T* Create() {
    BeginSwitch();
    auto made = std::make_unique<T>();
    T* raw = made.get();
    // Should the constructor itself have switched again, the scene it switched to stays current.
    Install(std::move(made));
    return raw;
  }

  /// The current scene controller, or null before the first Create.
  static BaseSceneController* Current() { return t.get(); }
  /// Disposes and deletes the current controller and any kept one (application end, tests).
  static void Reset();

 private:
  static void BeginSwitch();
  static void Install(std::unique_ptr<BaseSceneController> controller);

  static inline std::unique_ptr<BaseSceneController> t;
  static inline std::vector<std::unique_ptr<BaseSceneController>> s_retired;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove::SceneFrameWork
