#pragma once
// CMediatorMovementStyle slides its screen: it is open at once and moves its panel's anchored position to
// the show position; closing moves it to the hide position and only then closes, so a closing screen stays
// visible and keeps its per-frame step while it slides away. Linear, in real time. Owned by its mediator.
#include "engine/core/Math.h"
#include "game/ui/CMediatorStyle.h"

namespace mossgrove {

class CMediatorMovementStyle : public CMediatorStyle {
 public:
  CMediatorMovementStyle(BaseMediator* owner, eng::Vec3 showPos, eng::Vec3 hidePos, float timeShow,
                         float timeHide)
      : CMediatorStyle(owner),
        m_ShowPos(showPos),
        m_HidePos(hidePos),
        m_fTimeShow(timeShow),
        m_fTimeHide(timeHide) {}
  ~CMediatorMovementStyle() override;

  /// Also puts the rectangle at the hide position.
  void SetRectTranform(eng::ui::RectTransform* root) override;
  void Open() override;
  void Close() override;

  eng::Vec3 m_ShowPos;
  eng::Vec3 m_HidePos;
  float m_fTimeShow;
  float m_fTimeHide;

 private:
  void Move(eng::ui::RectTransform* rect, eng::Vec3 to, float seconds, bool closeWhenDone);
};

}  // namespace mossgrove
