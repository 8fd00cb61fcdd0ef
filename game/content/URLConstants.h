#pragma once
// The resource path rules: relative paths of every kind of content, and the file path of a package in the
// read-only data folder (lower-cased, with the platform extension).
#include <string>

#include "game/util/GameState.h"

namespace mossgrove {

class URLConstants {
 public:
  /// The read-only data folder (set at start from --data-dir and the other places it may be).
  static const std::string& InternalPath() { return s_internalPath; }
  static void SetInternalPath(std::string path) { s_internalPath = std::move(path); }
  /// The writable data folder; this loader never reads it.
  static const std::string& ExternalPath() { return s_externalPath; }
  static void SetExternalPath(std::string path) { s_externalPath = std::move(path); }

  /// ".android": every package file carries it.
  static std::string GetExtension() { return ".android"; }
  /// InternalPath + "/" + lower-cased relative path + GetExtension().
  static std::string GetResourceFullPath(const std::string& relative);

  static std::string GetScenePath(const std::string& sceneFile);
  static std::string GetSceneConfigPath(const std::string& name);
  static std::string GetSceneDynamicPath(const std::string& name);
  static std::string GetSceneTexturePath(const std::string& name);
  static std::string GetSceneShaderPath(const std::string& name);
  static std::string GetSceneMaterialsPath(const std::string& name);
  static std::string GetScenePrefabPath(const std::string& group, const std::string& name);

 private:
  static inline std::string s_internalPath = "data";
  static inline std::string s_externalPath;
  static const GameStatic s_GameState;
};

/// ASCII lower case (paths are ASCII; other bytes pass unchanged).
std::string ToLowerAscii(std::string s);

}  // namespace mossgrove
