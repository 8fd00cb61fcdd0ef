#pragma once
// BaseSceneLoading is the job that builds a scene in nine ordered steps, each a collecting window of its
// own: the scene's configuration, the decorations' dependency lists, their textures, shaders and
// materials, the scene package itself (through the current scene controller), the decoration templates,
// then the phase's own data and screens (hooks for the home and game jobs). Each step carries a weight; the
// progress shown is the sum of the finished steps' weights plus the running step's share of its weight,
// and it never goes down. After the last step the decorations are placed from the configuration
// (LoadOver, which leaves the progress at 1.1). Owned by the home or game scene controller; disposed with
// it, after which nothing of the job runs any more.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/content/DynamicDependenciesHolder.h"
#include "game/content/LoadingBase.h"
#include "game/content/SceneConfigHolder.h"
#include "game/data/CSVScene.h"

namespace mossgrove {

class SceneController;

/// One template the decorations use: the configuration indices placed from it and the loaded template.
struct stSceneDynamicInfo {
  std::vector<size_t> m_idList;
  std::string path;
  AssetPtr obj;
};

class BaseSceneLoading : public LoadingBase {
 public:
  /// The scene steps, in the order they run.
  enum class eSceneStep : uint8_t {
    LoadConfig,
    LoadDynamicConfig,
    LoadTexture,
    LoadShader,
    LoadMaterial,
    LoadScene,
    LoadDynamic,
    LoadOtherData,
    LoadOther,
  };
  /// The step's name as Status shows it ("LoadScene").
  static const char* SceneStepName(eSceneStep step);

  struct SceneStep {
    float process = 0;  // the step's weight
    std::function<void()> callback;
    eSceneStep kind = eSceneStep::LoadConfig;
  };

  /// Decoration group name → the parent node's path under the scene root.
  static const std::vector<std::pair<std::string, std::string>>& GroupParents();

  BaseSceneLoading() = default;
  ~BaseSceneLoading() override;

  void Dispose() override;
  /// m_sceneProcess to four decimal places.
  float GetProgress() const override;
  void Loading() override;
  void LoadingCompleted() override;

  /// Starts the steps for the scene record; nothing when the record is missing.
  virtual void EnterScene(uint32_t sceneID, bool enterLoading);
  virtual void InitScene() {}
  /// Step 8: the phase's own data.
  virtual void OtherDataLoadings() {}
  /// Step 9: the phase's screens.
  virtual void OtherLoadings() {}
  /// Collecting window of the job start (16 requests advanced per tick).
  virtual void StartLoading();
  virtual void EndLoading();
  /// The derived job's end actions, after the decorations are placed.
  virtual void LoadSceneCompleted() {}

  // What tests and the loading screen read.
  uint8_t step() const { return m_ByStep; }
  bool finished() const { return m_bLoadOver; }
  const std::string& sceneName() const { return m_SceneName; }
  const std::vector<eng::ObjectRef<eng::GameObject>>& bantchObjects() const { return m_bantchObjects; }
  /// Every decoration copy placed by the last LoadOver, in placing order.
  const std::vector<eng::ObjectRef<eng::GameObject>>& placedObjects() const { return m_placed; }

 protected:
  void RunStep();
  void OpenWindow(int apacheNum);
  void CloseWindow();

  void LoadConfig();
  void LoadDynamicConfig();
  void LoadTexture();
  void LoadShader();
  void LoadMaterial();
  void LoadScene();
  void LoadDynamic();
  void LoadOtherData();
  void LoadOther();
  void LoadOver();
  void CreateDynamic();
  /// Steps 3 to 5: every distinct name of one dependency list, asked for as deterministic packages.
  void LoadDependencies(std::vector<std::string>& list,
                        std::vector<std::string> DynamicDependenciesHolder::*field,
                        std::string (*pathOf)(const std::string&));
  const SceneConfigHolder* SceneConfig() const;

  std::shared_ptr<const CSV::CSVScene> m_CSVMapData;
  uint8_t m_ByStep = 0;
  float m_sceneProcess = 0;
  float m_sceneCumulateprocess = 0;
  std::vector<SceneStep> m_sceneSteps;
  bool m_EnterLoading = false;
  std::string m_SceneName;
  SceneController* m_baseScene = nullptr;
  /// The scene step has had its scene (or given up on it); only then may it end.
  bool m_bSceneArrived = false;
  eng::ObjectRef<eng::GameObject> m_sceneObject;
  // Both maps keep the order in which names were first met, as the steps walk them in that order.
  std::vector<std::pair<std::string, std::optional<SceneConfigHolder>>> m_sceneConfigDict;
  std::vector<std::pair<std::string, std::optional<DynamicDependenciesHolder>>> m_DynamicLoaderDict;
  std::map<std::string, eng::ObjectRef<eng::GameObject>> m_faterTrans;
  std::vector<stSceneDynamicInfo> m_dynamicList;
  std::vector<eng::ObjectRef<eng::GameObject>> m_bantchObjects;
  std::vector<eng::ObjectRef<eng::GameObject>> m_placed;
  std::vector<std::string> m_textureList, m_shaderList, m_materialList, m_fbxList;
  bool m_bLoadOver = false;
  bool m_bFirstWindow = true;
};

}  // namespace mossgrove
