#pragma once
// CUIAtlasCache gives UI trees their sprites by name ("Splash/Logo"): an atlas of the data folder
// ("resources/uiresources/texture/<atlas>.x" with its sprite list "<atlas>.x.sprites", as the content
// builder packs them) is read the first time one of its sprites is asked for, synchronously, and kept for
// the process. The splash reads its art this way before any loader runs; panels decoded by the loader use
// it for the sprites their trees name. Main thread only.
// Like the canvas's whole pictures (CTextureDynamic), an atlas is kept at half size where the window shows
// the canvas at half size or less, but only as far as that stays exact: every sprite's rectangle and
// nine-slice border fall on whole stored pixels, and each sprite keeps a stored pixel of its own padding
// between it and the next, so no edge ever reads its neighbour. The atlases of the data folder pass at
// half size (their rectangles, borders and 2-pixel padding are even), not at a quarter.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  /// Matches every atlas to the current screen size (every frame; cheap when nothing changed).
  static void FollowScreen();
  /// How many halvings a side keep sprites at these rectangles (x, y, width, height) and borders (left,
  /// bottom, right, top) exact in an atlas of this size, up to `most`.
  static int ExactReduction(int width, int height, const std::vector<eng::Rect>& rects,
                            const std::vector<eng::Vec4>& borders, int most);

 private:
  struct Atlas {
    bool loaded = false;
    std::shared_ptr<eng::Texture> texture;
    int exactReduction = 0;  // the most halvings that keep this atlas's sprites exact
    std::map<std::string, std::shared_ptr<eng::Sprite>, std::less<>> sprites;
  };
  static Atlas& Load(const std::string& atlas);
  static std::map<std::string, Atlas, std::less<>>& Atlases();
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
