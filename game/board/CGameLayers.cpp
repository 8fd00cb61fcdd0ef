/*
 * Registers layers 8 to 13 under the LayerName strings, the same constants CInputHandler later
 * passes to GetMask for its piece and node raycasts.
 */
#include "game/board/CGameLayers.h"

#include "engine/core/Layers.h"
#include "game/data/LayerName.h"

namespace mossgrove {

void CGameLayers::Install() {
  eng::Layers::SetName(Piece, LayerName::Piece);
  eng::Layers::SetName(Node, LayerName::Node);
  eng::Layers::SetName(Ball, LayerName::Ball);
  eng::Layers::SetName(PieceProjector, LayerName::PieceProjector);
  eng::Layers::SetName(HomeCube, LayerName::HomeCube);
  eng::Layers::SetName(ARPicture, LayerName::ARPicture);
}

}  // namespace mossgrove
