#pragma once
// SceneController is a scene controller that loads one scene of the scene table as a SceneObject. Its Init
// is called by the scene loading job's scene step: it forgets any earlier scene object, reads the scene
// table's row and starts loading the row's scene package; when the scene has loaded it invokes Callback
// (set by the job). Dispose destroys the scene object. The home and game controllers derive from it; so
// does the init controller, which loads no scene package.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/content/CGameObject.h"
#include "game/core/BaseSceneController.h"
#include "game/data/CSVScene.h"

namespace mossgrove {

class SceneController : public BaseSceneController {
 public:
  /// Invoked when the scene has loaded (set by the scene loading job).
  std::function<void()> Callback;

  void Init(unsigned sceneID) override;
  void Dispose() override;
  virtual void Reuse();
  /// The loaded scene's root, or null when the scene package could not be loaded.
  virtual void LoadSceneCompleted(eng::GameObject* sceneRoot);
  virtual void Update() {}

  /// The scene object's root object, or null.
  eng::GameObject* GetSceneObj() const;
  std::string SceneName() const override;
  const std::shared_ptr<const CSV::CSVScene>& mapData() const { return m_Mapdata; }

 protected:
  std::shared_ptr<const CSV::CSVScene> m_Mapdata;
  std::unique_ptr<SceneObject> m_pSceneObj;
};

}  // namespace mossgrove
