#pragma once
// The render and collision layers the game names. Their indexes come from the engine's layer table.
namespace mossgrove {

class LayerName {
 public:
  static constexpr const char* Piece = "Piece";
  static constexpr const char* Node = "Node";
  static constexpr const char* Default = "Default";
  static constexpr const char* Ball = "Ball";
  static constexpr const char* PieceProjector = "PieceProjector";
  static constexpr const char* HomeCube = "HomeCube";
  static constexpr const char* UI = "UI";
  /// The device camera's picture in AR mode, drawn by the AR camera alone.
  static constexpr const char* ARPicture = "ARPicture";
};

}  // namespace mossgrove
