#pragma once
// CPieceActor sits on each piece's scene object so that an object found by a ray cast on the layer "Piece"
// leads back to its piece. Added by CTunnelEntity when its copy is made; the entity clears `Entity` when
// it destroys its object. Not copied with its object.
#include "engine/core/Component.h"

namespace mossgrove {

class CTunnelEntity;

class CPieceActor : public eng::Component {
 public:
  explicit CPieceActor(CTunnelEntity* entity = nullptr) : Entity(entity) {}
  CTunnelEntity* Entity = nullptr;
};

}  // namespace mossgrove
