/*
 * Builds resource paths by joining strings, without looking at the disk. The content functions
 * give relative paths, and GetResourceFullPath turns such a path into a package file's path under
 * the data folder. The two folder paths are shared by the whole process.
 */
#include "game/content/URLConstants.h"

namespace mossgrove {

const GameStatic URLConstants::s_GameState{"URLConstants::s_internalPath",
                                           [] {
                                             // The member's initializer in the header and the
                                             // check below use this same value; the three must
                                             // change together.
                                             s_internalPath = "data";
                                             s_externalPath.clear();
                                           },
                                           [] { return s_internalPath == "data" && s_externalPath.empty(); }};

std::string ToLowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string URLConstants::GetResourceFullPath(const std::string& relative) {
  // Only the relative part is lower-cased, the data folder keeps its case:
  // "resources/scenes/scene/Home.scene" becomes "data/resources/scenes/scene/home.scene.android".
  return s_internalPath + "/" + ToLowerAscii(relative) + GetExtension();
}

std::string URLConstants::GetScenePath(const std::string& f) {
  // The name goes in with its case unchanged, as in the functions below.
  return "resources/scenes/scene/" + f + ".scene";
}
std::string URLConstants::GetSceneConfigPath(const std::string& n) {
  return "resources/scenes/config/sceneconfig/" + n + ".config";
}
std::string URLConstants::GetSceneDynamicPath(const std::string& n) {
  return "resources/scenes/config/dynamicdependencies/" + n + ".config";
}
std::string URLConstants::GetSceneTexturePath(const std::string& n) {
  return "resources/scenes/texture/" + n + ".tex";
}
std::string URLConstants::GetSceneShaderPath(const std::string& n) {
  return "resources/scenes/shader/" + n + ".shader";
}
std::string URLConstants::GetSceneMaterialsPath(const std::string& n) {
  return "resources/scenes/fbx/materials/" + n + ".mat";
}
std::string URLConstants::GetScenePrefabPath(const std::string& g, const std::string& n) {
  // The group is a folder: "tree" and "oak" give "resources/scenes/prefab/tree/oak.x".
  return "resources/scenes/prefab/" + g + "/" + n + ".x";
}

}  // namespace mossgrove
