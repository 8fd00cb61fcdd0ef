#pragma once
// CMediatorDefaultStyle opens and closes its screen at once, without animation: the style of every screen
// unless it chooses another. Owned by its mediator.
#include "game/ui/BaseMediator.h"
#include "game/ui/CMediatorStyle.h"

namespace mossgrove {

class CMediatorDefaultStyle : public CMediatorStyle {
 public:
  using CMediatorStyle::CMediatorStyle;
  void Open() override { m_pOwner->ChangeState(eBaseMediatorState::Open); }
  void Close() override { m_pOwner->ChangeState(eBaseMediatorState::Close); }
};

}  // namespace mossgrove
