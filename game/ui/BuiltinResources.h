#pragma once
// BuiltinResources are the screen resources that ship inside the program itself, usable before any package
// can be read: the full-screen loading panel ("Loading/Panel_FullScreen_Loading") and a few plain shapes
// drawn at start (rounded cards and bars, a circle, the loading wheel's ring), named "builtin/<shape>".
// Everything is made on first use and kept for the process.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "game/content/Asset.h"

namespace mossgrove {

class BuiltinResources {
 public:
  /// A built-in template by name, or null when there is none of that name.
  static AssetPtr Load(const std::string& name);
  /// A sprite by name: "builtin/<shape>" for the shapes, otherwise "<atlas>/<sprite>" from the UI atlases
  /// of the data folder (CUIAtlasCache). Null when unknown.
  static std::shared_ptr<eng::Sprite> Sprite(std::string_view name);
  /// The built-in shape names.
  static constexpr std::string_view kShapes[] = {"round36", "round22", "circle", "ring"};
};

}  // namespace mossgrove
