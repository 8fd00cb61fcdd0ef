/*
 * Starts and ends the slide of a mediator's panel, with Open and Close both feeding Move. Open
 * changes the owner's state before the slide, while Close leaves that to the tween's completion.
 * With no rectangle, Open still changes the state and Close closes at once.
 */
#include "game/ui/CMediatorMovementStyle.h"

#include "engine/tween/Tween.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

CMediatorMovementStyle::~CMediatorMovementStyle() {
  if (localRect) eng::tween::KillAll(localRect.get());
}

void CMediatorMovementStyle::SetRectTranform(eng::ui::RectTransform* root) {
  CMediatorStyle::SetRectTranform(root);
  if (root) root->SetLocalPosition(m_HidePos);
}

void CMediatorMovementStyle::Open() {
  m_pOwner->ChangeState(eBaseMediatorState::Open);
  if (eng::ui::RectTransform* rect = Rect()) Move(rect, m_ShowPos, m_fTimeShow, false);
}

void CMediatorMovementStyle::Close() {
  eng::ui::RectTransform* rect = Rect();
  if (!rect) {
    m_pOwner->ChangeState(eBaseMediatorState::Close);
    return;
  }
  Move(rect, m_HidePos, m_fTimeHide, true);
}

void CMediatorMovementStyle::Move(eng::ui::RectTransform* rect, eng::Vec3 to, float seconds,
                                  bool closeWhenDone) {
  // Removes the tweens already on this rectangle, so an opening and a closing slide never write
  // its position together.
  eng::tween::KillAll(rect);
  eng::ObjectRef<eng::ui::RectTransform> ref(rect);
  // Getter and setter test the reference on each call, so a rectangle that goes away mid-slide is
  // neither read nor written.
  eng::Tween t = eng::tween::Vector([ref] { return ref ? ref->anchoredPosition3D() : eng::Vec3(0.0f); },
                                    [ref](eng::Vec3 v) {
                                      if (ref) ref->SetAnchoredPosition(eng::Vec2(v.x, v.y));
                                    },
                                    eng::Vec3(to.x, to.y, ref->anchoredPosition3D().z), seconds, rect,
                                    eng::ObjectRef<eng::Object>(rect));
  t.SetEase(eng::Ease::Linear).SetUpdate(eng::TweenUpdate::Real);
  if (closeWhenDone) {
    BaseMediator* owner = m_pOwner;
    t.OnComplete([owner] { owner->ChangeState(eBaseMediatorState::Close); });
  }
}

}  // namespace mossgrove
