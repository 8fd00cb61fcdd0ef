#pragma once
// CMediatorFadeStyle fades its screen in and out through the panel's alpha group, in real time; with a
// positive m_TimeToShow the screen closes itself that long after it opened (a toast). The screen stays in
// Closing until the fade out ends. Owned by its mediator.
#include "engine/ui/CanvasGroup.h"
#include "game/ui/CMediatorStyle.h"

namespace mossgrove {

class CMediatorFadeStyle : public CMediatorStyle {
 public:
  CMediatorFadeStyle(BaseMediator* owner, float durationShow, float timeToShow, float durationHide)
      : CMediatorStyle(owner),
        m_DurationShow(durationShow),
        m_TimeToShow(timeToShow),
        m_DurationHide(durationHide) {}
  ~CMediatorFadeStyle() override;

  /// Also takes the rectangle's alpha group (adding one when missing) and sets its alpha to 0.
  void SetRectTranform(eng::ui::RectTransform* root) override;
  void Update() override;
  void Open() override;
  void Close() override;

  float m_DurationShow;
  float m_TimeToShow;
  float m_DurationHide;
  eng::ObjectRef<eng::ui::CanvasGroup> m_Canvas;
  double m_fLastTime = 0;
  bool m_bClosing = false;

 private:
  eng::ui::CanvasGroup* Group();
  void Fade(float to, float seconds, bool linear, bool closeWhenDone);
};

}  // namespace mossgrove
