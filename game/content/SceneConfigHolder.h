#pragma once
// SceneConfigHolder is a scene's configuration as authored with the scene: one SceneConfigElement per
// decoration the scene loading job places (its template, the name of the placed copy, its group, its local
// placement and the light-map values of its mesh renderers). Delivered as a data package
// ("resources/scenes/config/sceneconfig/<scene>.config"); owned by the scene loading job while it runs.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/Asset.h"

namespace mossgrove {

struct SceneConfigElement {
  int nID = 0;
  std::string sName;        // decoration template name
  std::string sRealName;    // name of the placed copy
  std::string sParentName;  // group ("tree", "building", ...)
  eng::Vec3 position{0.0f};
  eng::Vec3 rotation{0.0f};  // Euler degrees
  eng::Vec3 scale{1.0f};
  std::vector<int> lightmapIndex;         // one per mesh renderer
  std::vector<eng::Vec4> lightmapOffset;  // scale-offset, one per mesh renderer
};

class SceneConfigHolder {
 public:
  std::vector<SceneConfigElement> content;

  /// Reads {"content": [{"nID", "sName", "sRealName", "sParentName", "position": [x, y, z], "rotation",
  /// "scale", "lightmapIndex": [...], "lightmapOffset": [[x, y, z, w], ...]}, ...]}. Missing fields keep
  /// their defaults; a text that is not such an object gives nothing (logged with `label`).
  static std::optional<SceneConfigHolder> FromJson(const std::string& text, const std::string& label);
  /// The holder of a delivered data asset; nothing for an asset of another kind or unreadable text.
  static std::optional<SceneConfigHolder> FromAsset(const AssetPtr& asset);
};

}  // namespace mossgrove
