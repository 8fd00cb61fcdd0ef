#pragma once
// CGameModel is the game scene's own model in the registry. It holds nothing yet: the battle's retry
// fetches it (making it on first use) so that it exists for as long as the game scene does.
#include "game/core/IModel.h"

namespace mossgrove {

class CGameModel : public IModel {
 public:
  void Dispose() override {}
};

}  // namespace mossgrove
