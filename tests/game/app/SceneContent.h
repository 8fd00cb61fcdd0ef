#pragma once
// Scene content for the scene-flow tests: the scene, course and stage tables, scene packages whose root
// holds the decoration group nodes, decoration templates with two mesh renderers each, and their
// configurations. Scene and template packages carry their object name as payload and are turned into
// objects by stand-in readers (the real glTF reader has its own tests).
#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/content/BaseSceneLoading.h"
#include "game/content/CLightmapData.h"
#include "game/data/DataMapManager.h"
#include "tests/game/ui/GameTestSupport.h"
#include "tests/support/Tables.h"

namespace gtest_game {

inline std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.substr(0, file.find('.'));
}

inline void InstallStandInReaders() {
  using namespace mossgrove;
  LoadHelper::SetDecoder(eng::PackageKind::Scene, [](const eng::Package& p, const std::string& path) {
    auto a = std::make_shared<Asset>();
    a->kind = eng::PackageKind::Scene;
    a->path = path;
    a->prefab = eng::GameObject::CreateDetached(std::string(p.payload.begin(), p.payload.end()));
    eng::GameObject* dyn = eng::GameObject::Create("DynamicObject", a->prefab->transform());
    for (auto& [group, node] : BaseSceneLoading::GroupParents()) {
      if (group == "weather") continue;  // a scene may lack a group's node
      eng::GameObject::Create(node.substr(node.find('/') + 1), dyn->transform());
    }
    return a;
  });
  LoadHelper::SetDecoder(eng::PackageKind::Template, [](const eng::Package& p, const std::string& path) {
    auto a = std::make_shared<Asset>();
    a->kind = eng::PackageKind::Template;
    a->path = path;
    std::string name(p.payload.begin(), p.payload.end());
    a->prefab = eng::GameObject::CreateDetached(name);
    for (const char* part : {"Body", "Top"}) {
      eng::GameObject* g = eng::GameObject::Create(part, a->prefab->transform());
      g->AddComponent<eng::MeshRenderer>();
      g->AddComponent<CLightmapData>()->lightmapIndex = 9;  // what the template was authored with
    }
    return a;
  });
}

class SceneContent {
 public:
  explicit SceneContent(GameWorld& w) : world(w) {}

  void Tables() {
    using mtest::Table;
    world.WriteText(mossgrove::DataMapManager::TablePath("scene"),
                    Table{"id", "iMapInfo", "sMapName", "eType", "iLevel", "iNextMapID", "sPath",
                          "iMusicTypeID", "sIconPath"}
                        .Row({1, 1, "Home", 1, 0, 0, "Home", 1, 0})
                        .Row({2, 2, "Game", 2, 0, 0, "Game", 2, 0}));
    // Course 1 is the first tutorial course, 11 the first course of stage 1.
    mtest::CourseRow tutorial{1, 1, "0~0~1", 2, 1, 11, 0, 0, 1, 1, "T1", "N1", "0", "0", 1, 1};
    mtest::CourseRow first{11, 1, "0~0~1", 2, 1, 12, 0, 0, 1, 0, "T11", "N11", "0", "0", 1, 1};
    world.WriteText(mossgrove::DataMapManager::TablePath("course"), mtest::Courses({tutorial, first}));
    world.WriteText(mossgrove::DataMapManager::TablePath("stages"), mtest::Stages({{1}}));
    world.WriteText(mossgrove::DataMapManager::TablePath("gameconfig"),
                    Table{"id", "a", "b", "c", "d", "e", "f", "g", "h"}.Row({1, 1, 0, 0, 0, 0, 0, 0, 0}));
    world.WriteText(mossgrove::DataMapManager::TablePath("Tutorial/tutorial_01"),
                    Table{"id", "a", "b", "c", "d", "e", "f", "g", "h"});
  }
  /// A scene package, its configuration and the dependency lists of the templates it names.
  void Scene(const std::string& name, const std::string& configJson) {
    world.Write(mossgrove::URLConstants::GetScenePath(name), eng::PackageKind::Scene, "s.glb", name);
    world.WriteData(mossgrove::URLConstants::GetSceneConfigPath(name), configJson);
  }
  void Template(const std::string& group, const std::string& name, const std::string& texture = "0") {
    world.Write(mossgrove::URLConstants::GetScenePrefabPath(group, name), eng::PackageKind::Template, "t.glb",
                name);
    world.WriteData(mossgrove::URLConstants::GetSceneDynamicPath(name),
                    R"({"nID": 1, "sName": ")" + name + R"(", "textureList": [")" + texture +
                        R"("], "shaderList": ["0"], "materialList": ["0"]})");
  }
  /// Home and game scenes with a few decorations each.
  void Everything() {
    Tables();
    Template("tree", "Pine", "Bark");
    Template("gut", "Fence");
    Template("adorneffect", "Glow");
    Template("weather", "Cloud");
    world.Write(mossgrove::URLConstants::GetSceneTexturePath("Bark"), eng::PackageKind::Text, "t.txt",
                "bark");
    const std::string config = R"({"content": [
      {"nID": 1, "sName": "Pine", "sRealName": "Pine_A", "sParentName": "tree", "position": [1, 0, 2],
       "rotation": [0, 90, 0], "scale": [2, 2, 2], "lightmapIndex": [3, 4], "lightmapOffset": [[1, 1, 0.5, 0], [1, 1, 0, 0.5]]},
      {"nID": 2, "sName": "Pine", "sRealName": "Pine_B", "sParentName": "tree", "position": [-1, 0, 2],
       "lightmapIndex": [5, 6], "lightmapOffset": [[1, 1, 0, 0], [1, 1, 0, 0]]},
      {"nID": 3, "sName": "Fence", "sRealName": "Fence", "sParentName": "gut", "position": [0, 0, 6],
       "lightmapIndex": [1, 1], "lightmapOffset": [[1, 1, 0, 0], [1, 1, 0, 0]]},
      {"nID": 4, "sName": "Glow", "sRealName": "Glow", "sParentName": "adorneffect", "lightmapIndex": [0, 0]},
      {"nID": 5, "sName": "Cloud", "sRealName": "Cloud", "sParentName": "weather", "position": [0, 5, 0]}
    ]})";
    Scene("Home", config);
    Scene("Game", config);
  }

  GameWorld& world;
};

}  // namespace gtest_game
