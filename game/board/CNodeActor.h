#pragma once
// CNodeActor sits on each node's scene object so that an object found by a ray cast on the layer "Node"
// leads back to its node. Added by CNodeEntity when its template has loaded; the entity clears `Entity`
// when it destroys its object, so a hit in the same frame reads as no node. Not copied with its object.
#include "engine/core/Component.h"

namespace mossgrove {

class CNodeEntity;

class CNodeActor : public eng::Component {
 public:
  explicit CNodeActor(CNodeEntity* entity = nullptr) : Entity(entity) {}
  CNodeEntity* Entity = nullptr;
};

}  // namespace mossgrove
