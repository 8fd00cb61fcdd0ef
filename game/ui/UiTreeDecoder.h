#pragma once
// UiTreeDecoder turns a "ui" package (a panel or a UI element template) into a detached object tree kept
// in the loader's memory; screens and dynamic components copy it with Instantiate. Sprites are not named
// in the tree: panel configurations put them on their targets when the atlases arrive.
#include <string>

#include "engine/assets/Package.h"
#include "game/content/Asset.h"

namespace mossgrove {

class UiTreeDecoder {
 public:
  /// The package's tree as a template (the text kept beside it), or null (logged) when it does not read.
  static AssetPtr Decode(const eng::Package& package, const std::string& originPath);
};

}  // namespace mossgrove
