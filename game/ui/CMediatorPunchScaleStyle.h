#pragma once
// CMediatorPunchScaleStyle gives its screen a small elastic punch of scale when it opens and when it
// closes (closing completes when the punch ends), in real time. Owned by its mediator.
#include "engine/core/Math.h"
#include "game/ui/CMediatorStyle.h"

namespace mossgrove {

class CMediatorPunchScaleStyle : public CMediatorStyle {
 public:
  explicit CMediatorPunchScaleStyle(BaseMediator* owner) : CMediatorStyle(owner) {}
  ~CMediatorPunchScaleStyle() override;

  void Open() override;
  void Close() override;

  eng::Vec3 punchScale{0.1f, 0.1f, 0.0f};
  float duration = 0.3f;

 private:
  void Punch(bool closeWhenDone);

  eng::Vec3 m_restScale{1.0f};
  bool m_hasRest = false;
};

}  // namespace mossgrove
