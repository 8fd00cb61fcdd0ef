#pragma once
// CUIAtlasCache gives UI trees their sprites by name ("Splash/Logo"): an atlas of the data folder
// ("resources/uiresources/texture/<atlas>.x" with its sprite list "<atlas>.x.sprites", as the content
// builder packs them) is read the first time one of its sprites is asked for, synchronously, and kept for
// the process. The splash reads its art this way before any loader runs; panels decoded by the loader use
// it for the sprites their trees name. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CUIAtlasCache {
 public:
  /// The sprite "<atlas>/<sprite>", or null (the atlas or sprite is logged once when missing).
  static std::shared_ptr<eng::Sprite> Find(std::string_view name);
  /// Forgets every atlas (a new data folder, tests).
  static void Clear();
  /// Forgets one atlas: its picture goes (GPU copy included) once no sprite of it is held, and a later
  /// Find reads it again. For an atlas only one screen draws (the splash's).
  static void Forget(std::string_view atlas);

 private:
  struct Atlas {
    bool loaded = false;
    std::map<std::string, std::shared_ptr<eng::Sprite>, std::less<>> sprites;
  };
  static Atlas& Load(const std::string& atlas);
  static std::map<std::string, Atlas, std::less<>>& Atlases();
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
