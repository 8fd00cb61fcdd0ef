#include "game/ui/CMediatorPunchScaleStyle.h"

#include "engine/tween/Tween.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

CMediatorPunchScaleStyle::~CMediatorPunchScaleStyle() {
  if (localRect) eng::tween::KillAll(static_cast<eng::Transform*>(localRect.get()));
}

void CMediatorPunchScaleStyle::Open() {
  m_pOwner->ChangeState(eBaseMediatorState::Open);
  Punch(false);
}

void CMediatorPunchScaleStyle::Close() {
  Punch(true);
}

void CMediatorPunchScaleStyle::Punch(bool closeWhenDone) {
  eng::ui::RectTransform* rect = Rect();
  if (!rect) {
    if (closeWhenDone) m_pOwner->ChangeState(eBaseMediatorState::Close);
    return;
  }
  eng::Transform* t = rect;
  if (!m_hasRest) {
    m_restScale = t->localScale();
    m_hasRest = true;
  }
  // An earlier punch stops without its completion (an open must not finish a close) and the scale goes
  // back to rest, so punches never drift.
  eng::tween::KillAll(t, false);
  t->SetLocalScale(m_restScale);
  eng::Tween tw = eng::tween::PunchScale(t, punchScale, duration, 1, 1.0f);
  tw.SetUpdate(eng::TweenUpdate::Real);
  if (closeWhenDone) {
    BaseMediator* owner = m_pOwner;
    tw.OnComplete([owner] { owner->ChangeState(eBaseMediatorState::Close); });
  }
}

}  // namespace mossgrove
