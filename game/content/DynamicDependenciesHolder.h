#pragma once
// DynamicDependenciesHolder lists what one decoration template needs loaded before it is placed: texture,
// shader and material names ("0" means none). Delivered as a data package
// ("resources/scenes/config/dynamicdependencies/<name>.config"); owned by the scene loading job.
#include <optional>
#include <string>
#include <vector>

#include "game/content/Asset.h"

namespace mossgrove {

class DynamicDependenciesHolder {
 public:
  int nID = 0;
  std::string sName;
  std::vector<std::string> textureList;
  std::vector<std::string> shaderList;
  std::vector<std::string> materialList;

  /// Reads {"nID", "sName", "textureList": [...], "shaderList": [...], "materialList": [...]}.
  static std::optional<DynamicDependenciesHolder> FromJson(const std::string& text, const std::string& label);
  static std::optional<DynamicDependenciesHolder> FromAsset(const AssetPtr& asset);
};

}  // namespace mossgrove
