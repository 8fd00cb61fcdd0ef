#pragma once
// UIConfigHolder is a panel's configuration, delivered as a data package
// ("resources/uiresources/config/<panel>.config"): which sprite of which atlas goes on which object of the
// panel, which buttons swap to a pressed sprite, and which font goes on which text. Read once by the
// panel's binding; the panel keeps copies of the entries.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/Asset.h"

namespace mossgrove {

struct UIConfigElement {
  /// The button transition value that marks a button whose sprite is its pressed image.
  static constexpr int kSpriteSwap = 2;

  std::string sName;      // path of the target below the panel's root; the root when not found
  std::string atlasName;  // empty for an entry that only sets a font
  std::string spriteName;
  eng::Vec4 border{0.0f};  // left, bottom, right, top
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec4 rect{0.0f};  // x, y, width, height in the atlas, from its bottom left
  int trans = 1;         // button transition: 0 none, 1 colour tint, 2 sprite swap
  std::string fontName;  // empty for none
};

class UIConfigHolder {
 public:
  std::vector<UIConfigElement> content;

  void Add(UIConfigElement element) { content.push_back(std::move(element)); }

  /// Reads {"content": [{"sName", "atlasName", "spriteName", "border": [4], "pivot": [2], "rect": [4],
  /// "trans", "fontName"}, ...]}; nothing (logged) for text that is not such an object.
  static std::optional<UIConfigHolder> FromJson(const std::string& text, const std::string& label);
  static std::optional<UIConfigHolder> FromAsset(const AssetPtr& asset);
};

}  // namespace mossgrove
