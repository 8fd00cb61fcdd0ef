#pragma once
// BaseSceneController is the base of every scene controller: the hooks a scene's loading job and the scene
// switch call. Init adds the controller's listeners and Dispose removes them; the other hooks do nothing
// here. Owned by SceneFactory while current.
#include <string>

namespace mossgrove {

class BaseSceneController {
 public:
  virtual ~BaseSceneController() = default;
  BaseSceneController() = default;
  BaseSceneController(const BaseSceneController&) = delete;
  BaseSceneController& operator=(const BaseSceneController&) = delete;

  virtual void Init(unsigned sceneID) {
    (void)sceneID;
    AddListeners();
  }
  virtual void Dispose() { RemoveListeners(); }
  virtual void LoadedAll() {}
  virtual void Reload() {}
  virtual void AddListeners() {}
  virtual void RemoveListeners() {}

  /// The name of the scene object this controller loaded; empty when there is none.
  virtual std::string SceneName() const { return {}; }
};

}  // namespace mossgrove
