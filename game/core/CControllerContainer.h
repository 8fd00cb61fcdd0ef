#pragma once
// CControllerContainer is the class-keyed registry through which controllers find each other: Get<T>()
// answers the one instance of T, creating and registering it on first use, so the first Get of a top
// controller also creates the controllers its constructor asks for. Instances live until Destroy (which
// disposes and deletes them) or Dispose (all of them). Class-wide, for the whole process; main thread only.
#include <memory>

#include "game/core/IController.h"
#include "game/core/TypeKeyedRegistry.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CControllerContainer {
 public:
  template <class T>
  static T* Get() {
    return Registry().template Get<T>();
  }
  /// The registered instance of T or null; never creates.
  template <class T>
  static T* Peek() {
    return Registry().template Peek<T>();
  }
  /// Adds a controller under its class; a second instance of the same class is an error (logged, deleted).
  static IController* Register(std::unique_ptr<IController> controller) {
    return Registry().Register(std::move(controller), "CControllerContainer");
  }
  /// Disposes the controller registered under this controller's class, removes and deletes it.
  static void Destroy(IController* controller) { Registry().Destroy(controller, "CControllerContainer"); }
  /// Disposes every registered controller and empties the registry.
  static void Dispose() { Registry().Dispose(); }
  static size_t Count() { return Registry().size(); }

 private:
  static TypeKeyedRegistry<IController>& Registry() {
    // Never destroyed: no instance's destructor runs during static destruction at exit. Listed with the
    // game state when first used; the reset disposes every entry.
    static TypeKeyedRegistry<IController>* s_Controllers = [] {
      GameStateList::Add(
          "CControllerContainer::_Controllers", &Dispose, [] { return s_Controllers->size() == 0; },
          eResetOrder::Controllers);
      return new TypeKeyedRegistry<IController>();
    }();
    return *s_Controllers;
  }
};

}  // namespace mossgrove
