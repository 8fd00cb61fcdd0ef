#pragma once
// CMapEditorScene is the map editor's scene (mossgrove --edit-map W,H,D [--offset N] [--map-out FILE]): the
// board view's camera, light and table (CBoardView), and under its game root a turnable "Root" carrying the
// authoring grid (CreateMap) at the board's scale, framed like a board at the start. It replaces the game's
// scenes for the run: no tables, no player record, no battle.
#include <cstdint>
#include <string>

namespace mossgrove {

class CreateMap;

struct MapEditorSettings {
  int32_t width = 1, height = 1, deep = 1;
  int32_t offset = 1;
  std::string mapOut;
};

class CMapEditorScene {
 public:
  /// Width, height and depth as the command line writes them ("W,H,D", each 1 to kMaxSide); false with
  /// a reason otherwise.
  static bool ParseSize(const std::string& text, MapEditorSettings& out, std::string* why);
  static constexpr int32_t kMaxSide = 20;
  /// Makes the editor scene the active scene; returns its grid (built on its first frame).
  static CreateMap* Load(const MapEditorSettings& settings);
};

}  // namespace mossgrove
