#pragma once
// CModelContainer is the class-keyed registry of models (plain data shared by controllers and screens):
// Get<T>() answers the one instance of T, creating and registering it on first use. Instances live until
// Destroy (which disposes and deletes them) or Dispose (all of them). Class-wide, for the whole process;
// main thread only.
#include <memory>

#include "game/core/IModel.h"
#include "game/core/TypeKeyedRegistry.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CModelContainer {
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
  /// Adds a model under its class; a second instance of the same class is an error (logged, deleted).
  static IModel* Register(std::unique_ptr<IModel> model) {
    return Registry().Register(std::move(model), "CModelContainer");
  }
  /// Disposes the model registered under this model's class, removes and deletes it.
  static void Destroy(IModel* model) { Registry().Destroy(model, "CModelContainer"); }
  /// Disposes every registered model and empties the registry.
  static void Dispose() { Registry().Dispose(); }
  static size_t Count() { return Registry().size(); }

 private:
  static TypeKeyedRegistry<IModel>& Registry() {
    // Never destroyed: no instance's destructor runs during static destruction at exit. Listed with the
    // game state when first used; the reset disposes every entry.
    static TypeKeyedRegistry<IModel>* s_Models = [] {
      GameStateList::Add(
          "CModelContainer::_Models", &Dispose, [] { return s_Models->size() == 0; }, eResetOrder::Models);
      return new TypeKeyedRegistry<IModel>();
    }();
    return *s_Models;
  }
};

}  // namespace mossgrove
