/*
 * Loads a scene in nine steps run strictly one after another, then places its decorations.
 * EnterScene resets the progress and runs the first step; each step opens a window on the loading
 * manager, makes its requests and closes the window. LoadingCompleted counts the finished step's
 * share and starts the next one, except that the scene step also waits for the scene controller's
 * callback. The configuration read first drives the later steps: it names the dependency lists,
 * the templates to request and where each copy goes. After the last step LoadOver creates the
 * copies and drops the working lists.
 */
#include "game/content/BaseSceneLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/CLightmapData.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/SceneController.h"
#include "game/content/SceneDynamicHide.h"
#include "game/content/URLConstants.h"
#include "game/core/SceneWrapper.h"

namespace mossgrove {
namespace {

// A linear search over a sequence of pairs, which keeps its entries in the order they were added.
// Callers must compare the result with end().
template <class V>
auto FindKey(V& dict, const std::string& key) {
  return std::find_if(dict.begin(), dict.end(), [&](const auto& e) { return e.first == key; });
}

// Layer 2 is the layer ray casts ignore: decorations never catch a touch.
constexpr int kDecorationLayer = 2;

}  // namespace

// Maps the group name that a configuration element carries as its parent to the node's path below
// the scene object. The names are compared exactly, so they must stay lower case.
const std::vector<std::pair<std::string, std::string>>& BaseSceneLoading::GroupParents() {
  static const std::vector<std::pair<std::string, std::string>> groups = {
      {"adorneffect", "DynamicObject/AdornEffect"},
      {"building", "DynamicObject/Building"},
      {"environment", "DynamicObject/Environment"},
      {"gut", "DynamicObject/GUT"},
      {"other", "DynamicObject/Other"},
      {"tree", "DynamicObject/Tree"},
      {"usableeffect", "DynamicObject/UsableEffect"},
      {"weather", "DynamicObject/Weather"},
      {"terrain", "DynamicObject/Terrain"},
      {"tile", "DynamicObject/Tile"},
      {"tiles_groups", "DynamicObject/Tiles_Groups"},
      {"waypoints", "DynamicObject/Waypoints"},
  };
  return groups;
}

BaseSceneLoading::~BaseSceneLoading() = default;

void BaseSceneLoading::StartLoading() {
  if (LoadingManager* m = LoadingManager::Instance()) {
    m->StartAddUrl(this, 16, true);
  } else {
    eng::LogError("BaseSceneLoading: there is no loading manager");
  }
}

void BaseSceneLoading::EndLoading() {
  LoadingManager* m = LoadingManager::Instance();
  // The window is closed only while this job is the current one, so that another job's window is
  // not ended by mistake.
  if (m && m->current() == this) m->EndAddUrl();
}

float BaseSceneLoading::GetProgress() const {
  // Rounds to four decimals, so 0.42537 is reported as 0.4254.
  return std::round(m_sceneProcess * 10000.0f) / 10000.0f;
}

void BaseSceneLoading::Loading() {
  if (m_ByStep >= m_sceneSteps.size()) return;
  // Adds the running step's part to the shares already finished; the maximum keeps the bar from
  // moving backwards. In the scene step the earlier shares make 0.35, so a m_TotalProgress of 0.5
  // gives 0.35 + 0.5 * 0.15 = 0.425.
  m_sceneProcess =
      std::max(m_sceneProcess, m_sceneCumulateprocess + m_TotalProgress * m_sceneSteps[m_ByStep].process);
}

void BaseSceneLoading::EnterScene(uint32_t sceneID, bool enterLoading) {
  m_CSVMapData = CSV::CSVScene::Get(sceneID);
  if (!m_CSVMapData) {
    // An unknown scene starts no step, so no completion follows from this call.
    eng::LogError(eng::Str("EnterScene: the scene table has no scene ", sceneID));
    return;
  }
  m_ByStep = 0;
  m_sceneProcess = 0;
  m_sceneCumulateprocess = 0;
  m_EnterLoading = enterLoading;
  m_bLoadOver = false;
  m_bFirstWindow = true;
  // The table is built once and reused by later calls. Its shares add up to 1.0, and its order
  // matters because each step uses what the earlier ones loaded.
  if (m_sceneSteps.empty()) {
    m_sceneSteps = {
        {0.10f, [this] { LoadConfig(); }, eSceneStep::LoadConfig},
        {0.05f, [this] { LoadDynamicConfig(); }, eSceneStep::LoadDynamicConfig},
        {0.10f, [this] { LoadTexture(); }, eSceneStep::LoadTexture},
        {0.05f, [this] { LoadShader(); }, eSceneStep::LoadShader},
        {0.05f, [this] { LoadMaterial(); }, eSceneStep::LoadMaterial},
        {0.15f, [this] { LoadScene(); }, eSceneStep::LoadScene},
        {0.25f, [this] { LoadDynamic(); }, eSceneStep::LoadDynamic},
        {0.10f, [this] { LoadOtherData(); }, eSceneStep::LoadOtherData},
        {0.15f, [this] { LoadOther(); }, eSceneStep::LoadOther},
    };
  }
  RunStep();
}

const char* BaseSceneLoading::SceneStepName(eSceneStep step) {
  switch (step) {
    case eSceneStep::LoadConfig:
      return "LoadConfig";
    case eSceneStep::LoadDynamicConfig:
      return "LoadDynamicConfig";
    case eSceneStep::LoadTexture:
      return "LoadTexture";
    case eSceneStep::LoadShader:
      return "LoadShader";
    case eSceneStep::LoadMaterial:
      return "LoadMaterial";
    case eSceneStep::LoadScene:
      return "LoadScene";
    case eSceneStep::LoadDynamic:
      return "LoadDynamic";
    case eSceneStep::LoadOtherData:
      return "LoadOtherData";
    case eSceneStep::LoadOther:
      return "LoadOther";
  }
  return "";
}

void BaseSceneLoading::RunStep() {
  // The flag is cleared before the step runs because LoadScene may set it at once; clearing it
  // afterwards would leave the job stuck in that step.
  m_bSceneArrived = false;
  Status = SceneStepName(m_sceneSteps[m_ByStep].kind);
  m_sceneSteps[m_ByStep].callback();
}

void BaseSceneLoading::OpenWindow(int apacheNum) {
  LoadingManager* m = LoadingManager::Instance();
  if (!m) {
    eng::LogError("BaseSceneLoading: there is no loading manager");
    return;
  }
  // Only the first window after EnterScene can pass true, and only when the caller asked for
  // enterLoading.
  m->StartAddUrl(this, apacheNum, m_bFirstWindow && m_EnterLoading);
  m_bFirstWindow = false;
}

void BaseSceneLoading::CloseWindow() {
  LoadingManager* m = LoadingManager::Instance();
  if (m && m->current() == this) m->EndAddUrl();
}

// Returns null both when the configuration was never requested and when it has not arrived or was
// unreadable. The pointer refers into m_sceneConfigDict, so it must not be kept once that changes.
const SceneConfigHolder* BaseSceneLoading::SceneConfig() const {
  auto it = FindKey(m_sceneConfigDict, m_SceneName);
  return it != m_sceneConfigDict.end() && it->second ? &*it->second : nullptr;
}

void BaseSceneLoading::LoadConfig() {
  OpenWindow(20);
  m_SceneName = m_CSVMapData->sPath;
  if (FindKey(m_sceneConfigDict, m_SceneName) == m_sceneConfigDict.end()) {
    // The empty entry marks the configuration as requested before the load starts, and gives the
    // completion a place to put its result.
    m_sceneConfigDict.emplace_back(m_SceneName, std::nullopt);
    LoadHelper::LoadObject(m_SceneName, URLConstants::GetSceneConfigPath(m_SceneName), eLoadPriority::Normal,
                           Guarded([this](const std::string& tag, AssetPtr asset) {
                             // The entry is looked up again by name, since an iterator kept from
                             // the request could be invalid by now and the list may have been
                             // cleared.
                             auto it = FindKey(m_sceneConfigDict, tag);
                             if (it != m_sceneConfigDict.end())
                               it->second = SceneConfigHolder::FromAsset(asset);
                           }));
  }
  CloseWindow();
}

void BaseSceneLoading::LoadDynamicConfig() {
  OpenWindow(50);
  // A configuration that did not arrive counts as missing: there is nothing to walk.
  const SceneConfigHolder* config = SceneConfig();
  if (!config) {
    eng::LogError("LoadDynamicConfig error:" + m_SceneName);
    CloseWindow();
    return;
  }
  for (const SceneConfigElement& e : config->content) {
    // A decoration that appears many times in the scene has its dependencies requested once: three
    // elements with the same sName make one request.
    if (FindKey(m_DynamicLoaderDict, e.sName) != m_DynamicLoaderDict.end()) continue;
    m_DynamicLoaderDict.emplace_back(e.sName, std::nullopt);
    LoadHelper::LoadObject(e.sName, URLConstants::GetSceneDynamicPath(e.sName), eLoadPriority::Normal,
                           Guarded([this](const std::string& tag, AssetPtr asset) {
                             auto it = FindKey(m_DynamicLoaderDict, tag);
                             if (it != m_DynamicLoaderDict.end())
                               it->second = DynamicDependenciesHolder::FromAsset(asset);
                           }));
  }
  CloseWindow();
}

// Shared by the texture, shader and material steps: field selects which list of each holder to
// gather, and pathOf turns a name into its package path. Holders that did not arrive are skipped.
void BaseSceneLoading::LoadDependencies(std::vector<std::string>& list,
                                        std::vector<std::string> DynamicDependenciesHolder::*field,
                                        std::string (*pathOf)(const std::string&)) {
  OpenWindow(50);
  list.clear();
  for (auto& [name, holder] : m_DynamicLoaderDict) {
    if (!holder) continue;
    // "0" and the empty string count as no dependency, and a name shared by several decorations is
    // kept once: {"a", "0"} and {"a", "b"} give "a", "b".
    for (const std::string& dep : (*holder).*field)
      if (dep != "0" && !dep.empty() && std::find(list.begin(), list.end(), dep) == list.end())
        list.push_back(dep);
  }
  // No completion is passed, so this job does not receive these assets itself.
  for (const std::string& dep : list)
    LoadHelper::LoadObject("", pathOf(dep), eLoadPriority::Normal, nullptr, true, true);
  CloseWindow();
}

void BaseSceneLoading::LoadTexture() {
  LoadDependencies(m_textureList, &DynamicDependenciesHolder::textureList,
                   &URLConstants::GetSceneTexturePath);
}

void BaseSceneLoading::LoadShader() {
  LoadDependencies(m_shaderList, &DynamicDependenciesHolder::shaderList, &URLConstants::GetSceneShaderPath);
}

void BaseSceneLoading::LoadMaterial() {
  LoadDependencies(m_materialList, &DynamicDependenciesHolder::materialList,
                   &URLConstants::GetSceneMaterialsPath);
}

void BaseSceneLoading::LoadScene() {
  OpenWindow(30);
  m_baseScene = dynamic_cast<SceneController*>(SceneWrapper::Instance()->GetCurrentScene());
  if (!m_baseScene) {
    // Without a controller no scene callback can come; the step ends with its window instead.
    eng::LogError(eng::Str("LoadScene: no scene controller is current for ", m_SceneName));
    Status = "LoadSceneFinish";
    // Counts as arrival so that LoadingCompleted lets the job go on to the next step without a
    // scene.
    m_bSceneArrived = true;
    CloseWindow();
    return;
  }
  // The callback is set before Init so that a scene that finishes during Init is not missed.
  // Inside it the flag comes first, because LoadingCompleted returns without advancing while the
  // flag is false.
  m_baseScene->Callback = GuardedAction([this] {
    Status = "LoadSceneFinish";
    m_bSceneArrived = true;
    LoadingCompleted();
  });
  m_baseScene->Init(m_CSVMapData->id);
  CloseWindow();
}

void BaseSceneLoading::LoadDynamic() {
  OpenWindow(50);
  const SceneConfigHolder* config = SceneConfig();
  if (!config) {
    eng::LogError("LoadDynamic error:" + m_SceneName);
    CloseWindow();
    return;
  }
  m_sceneObject = m_baseScene ? m_baseScene->GetSceneObj() : nullptr;
  m_faterTrans.clear();
  for (auto& [group, path] : GroupParents()) {
    // A group whose node is missing, or every group when there is no scene object, is stored as
    // null; its decorations are later created without a parent.
    eng::Transform* node = m_sceneObject ? m_sceneObject->transform()->Find(path) : nullptr;
    m_faterTrans[group] = node ? node->gameObject() : nullptr;
  }
  m_dynamicList.clear();
  for (size_t i = 0; i < config->content.size(); ++i) {
    const SceneConfigElement& e = config->content[i];
    std::string path = URLConstants::GetScenePrefabPath(e.sParentName, e.sName);
    auto it = std::find_if(m_dynamicList.begin(), m_dynamicList.end(),
                           [&](const auto& d) { return d.path == path; });
    // Elements that use the same template share one entry and one request. If elements 0 and 4
    // have the same path, the entry's m_idList becomes {0, 4}, and CreateDynamic makes two copies
    // from it.
    if (it != m_dynamicList.end()) {
      it->m_idList.push_back(i);
      continue;
    }
    m_dynamicList.push_back({{i}, path, nullptr});
    LoadHelper::LoadObject(path, path, eLoadPriority::Normal,
                           Guarded([this](const std::string& tag, AssetPtr asset) {
                             for (auto& d : m_dynamicList)
                               if (d.path == tag) d.obj = asset;
                           }));
  }
  CloseWindow();
}

void BaseSceneLoading::LoadOtherData() {
  OpenWindow(20);
  OtherDataLoadings();
  CloseWindow();
}

void BaseSceneLoading::LoadOther() {
  OpenWindow(30);
  OtherLoadings();
  CloseWindow();
}

// Moves the job on by at most one step per call.
void BaseSceneLoading::LoadingCompleted() {
  LoadingBase::LoadingCompleted();
  // A finished job, or one that never entered a scene, has no step to move on to.
  if (m_bLoadOver || m_sceneSteps.empty() || m_ByStep >= m_sceneSteps.size()) return;
  // Only the scene controller's callback ends the scene step; its windows closing do not.
  if (m_sceneSteps[m_ByStep].kind == eSceneStep::LoadScene && !m_bSceneArrived) return;
  // The share must be added before m_ByStep advances, or the next step's share would be counted.
  // After LoadConfig the sum goes from 0 to 0.10.
  m_sceneCumulateprocess += m_sceneSteps[m_ByStep].process;
  // A finished step shows at once, even one that had nothing to load (it never reported a share).
  m_sceneProcess = std::max(m_sceneProcess, m_sceneCumulateprocess);
  // Advanced before RunStep, so a completion that arrives while the next step is starting is
  // checked against that step.
  ++m_ByStep;
  if (m_ByStep < m_sceneSteps.size()) {
    RunStep();
  } else {
    m_sceneProcess = m_sceneCumulateprocess;
    LoadOver();
  }
}

void BaseSceneLoading::LoadOver() {
  // Set first so that a late LoadingCompleted finds the job finished and does nothing.
  m_bLoadOver = true;
  Status = "LoadOver";
  // Takes the progress from 1.0 to about 1.1, so readers of GetProgress must accept a value above
  // 1.
  m_sceneProcess += 0.1f;
  eng::LogInfo(eng::Str("Scene loaded: ", m_SceneName));
  // CreateDynamic needs the configuration, the group nodes and the loaded templates, so it has to
  // run before the lists are cleared below. LoadSceneCompleted can still read them too.
  CreateDynamic();
  LoadSceneCompleted();
  m_faterTrans.clear();
  m_textureList.clear();
  m_shaderList.clear();
  m_materialList.clear();
  m_fbxList.clear();
  m_dynamicList.clear();
  LoadHelper::ClearDeterministicList();
  m_DynamicLoaderDict.clear();
  m_sceneConfigDict.clear();
}

void BaseSceneLoading::CreateDynamic() {
  Status = "CreateDynamic";
  m_placed.clear();
  const SceneConfigHolder* config = SceneConfig();
  if (!config) {
    eng::LogError("CreateDynamic error:" + m_SceneName);
    return;
  }
  for (const stSceneDynamicInfo& d : m_dynamicList) {
    // A template that failed to load loses only its own copies; the other decorations are still
    // placed.
    if (!d.obj || !d.obj->prefab) {
      eng::LogError("Not found " + d.path);
      continue;
    }
    for (size_t i : d.m_idList) {
      if (i >= config->content.size()) continue;
      const SceneConfigElement& e = config->content[i];
      auto parentIt = m_faterTrans.find(e.sParentName);
      eng::GameObject* parent = parentIt != m_faterTrans.end() ? parentIt->second.get() : nullptr;
      eng::GameObject* copy = eng::Instantiate(*d.obj->prefab, parent ? parent->transform() : nullptr, false);
      // Names are lowered, so "Tree_A" becomes "tree_a" and a search by name must use lower case.
      copy->SetName(ToLowerAscii(e.sRealName));
      // The placement is applied after parenting and in local terms, so the configured values are
      // relative to the group node.
      copy->transform()->SetLocalPosition(e.position);
      copy->transform()->SetLocalEulerAngles(e.rotation);
      copy->transform()->SetLocalScale(e.scale);
      copy->SetLayer(kDecorationLayer);
      m_placed.emplace_back(copy);
      if (e.sParentName == "adorneffect") {
        // Effects pause while no camera sees them, and keep the light-map values their template carries.
        for (eng::Renderer* r : copy->GetComponentsInChildren<eng::Renderer>(true))
          if (!r->gameObject()->GetComponent<SceneDynamicHide>())
            r->gameObject()->AddComponent<SceneDynamicHide>();
        continue;
      }
      // Copies in the "gut" group stay out of m_bantchObjects but still receive their light-map
      // values below.
      if (e.sParentName != "gut") m_bantchObjects.emplace_back(copy);
      auto renderers = copy->GetComponentsInChildren<eng::MeshRenderer>(true);
      // Renderers and configured values are paired by position, inactive children included, so the
      // order of renderers in the template must match the configuration. With three renderers and
      // two values, the third keeps what its component already holds.
      for (size_t k = 0; k < renderers.size(); ++k) {
        eng::GameObject* go = renderers[k]->gameObject();
        auto* lm = go->GetComponent<CLightmapData>();
        if (!lm) lm = go->AddComponent<CLightmapData>();
        if (k < e.lightmapIndex.size()) lm->lightmapIndex = e.lightmapIndex[k];
        if (k < e.lightmapOffset.size()) lm->lightmapScaleOffset = e.lightmapOffset[k];
      }
    }
  }
}

void BaseSceneLoading::Dispose() {
  LoadingBase::Dispose();
  if (m_baseScene) {
    // The controller may outlive this job by a frame; its callback must not reach a disposed job.
    m_baseScene->Callback = nullptr;
    m_baseScene = nullptr;
  }
  // Makes LoadingCompleted return early, so a completion after disposal cannot start another step.
  m_bLoadOver = true;
  m_faterTrans.clear();
  m_dynamicList.clear();
  m_DynamicLoaderDict.clear();
  m_sceneConfigDict.clear();
  m_bantchObjects.clear();
}

}  // namespace mossgrove
