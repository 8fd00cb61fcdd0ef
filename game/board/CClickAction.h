#pragma once
// CClickAction is a debugging aid put on scene objects while making content: when the object is clicked
// (the event system's click on it), it logs the object's name. No game logic uses it.
#include "engine/core/Behaviour.h"

namespace mossgrove {

class CClickAction : public eng::Behaviour {
 public:
  void OnPointerClick(const eng::PointerEventData& data) override;
};

}  // namespace mossgrove
