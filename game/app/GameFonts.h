#pragma once
// GameFonts registers the game's fonts from the data folder ("dynamicfont/<name>", as the content builder
// packs them) with the canvas's font registry at program start, so the first screens can draw their texts
// before any loader runs. The Japanese-capable regular face becomes the default for texts that name none.
#include <string>

namespace mossgrove {

class GameFonts {
 public:
  /// The face texts without a font of their own use.
  static constexpr const char* kDefaultFont = "A-OTF-UDShinGoPro-Regular";
  /// Registers every font package of the folder, each read and loaded when a text first asks for it;
  /// answers how many were registered.
  static int RegisterFromDataFolder(const std::string& dataDir);
};

}  // namespace mossgrove
