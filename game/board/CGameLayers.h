#pragma once
// CGameLayers gives the game's layers their names in the engine's layer table, so templates that name
// "Piece", "Node", "Ball", "PieceProjector", "HomeCube" or "ARPicture" land on them and masks built from
// LayerName find them ("Default" is layer 0 and "UI" layer 5 already). Call Install once at start, before the
// first template is built; calling it again changes nothing.
namespace mossgrove {

class CGameLayers {
 public:
  static constexpr int Piece = 8;
  static constexpr int Node = 9;
  static constexpr int Ball = 10;
  static constexpr int PieceProjector = 11;
  static constexpr int HomeCube = 12;
  static constexpr int ARPicture = 13;

  static void Install();
};

}  // namespace mossgrove
