/*
 * Runs a screen's opening and closing as alpha tweens on its panel's canvas group. Open changes
 * the owner's state first and then fades to 1; Close fades to 0 and leaves the change to Close to
 * the tween's completion. Update starts that same fade once a timed screen has been up long
 * enough.
 */
#include "game/ui/CMediatorFadeStyle.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

CMediatorFadeStyle::~CMediatorFadeStyle() {
  if (m_Canvas) eng::tween::KillAll(m_Canvas.get());
}

void CMediatorFadeStyle::SetRectTranform(eng::ui::RectTransform* root) {
  CMediatorStyle::SetRectTranform(root);
  if (!root) return;
  eng::GameObject* go = root->gameObject();
  auto* group = go->GetComponent<eng::ui::CanvasGroup>();
  if (!group) group = go->AddComponent<eng::ui::CanvasGroup>();
  m_Canvas = group;
  group->SetAlpha(0);
}

eng::ui::CanvasGroup* CMediatorFadeStyle::Group() {
  if (!m_Canvas) Rect();  // takes the panel's root and its group on first use
  return m_Canvas.get();
}

void CMediatorFadeStyle::Update() {
  // With m_TimeToShow 2, a screen opened at 10 closes on the first update at 12 or later.
  // m_bClosing keeps later frames from restarting the fade.
  if (m_TimeToShow > 0 && !m_bClosing && eng::Time::realtimeSinceStartup() - m_fLastTime >= m_TimeToShow) {
    m_bClosing = true;
    Close();
  }
}

void CMediatorFadeStyle::Open() {
  m_pOwner->ChangeState(eBaseMediatorState::Open);
  Fade(1, m_DurationShow, true, false);
  m_fLastTime = eng::Time::realtimeSinceStartup();
  m_bClosing = false;
}

void CMediatorFadeStyle::Close() {
  if (!Group()) {
    m_pOwner->ChangeState(eBaseMediatorState::Close);
    return;
  }
  Fade(0, m_DurationHide, false, true);
}

void CMediatorFadeStyle::Fade(float to, float seconds, bool linear, bool closeWhenDone) {
  eng::ui::CanvasGroup* group = Group();
  if (!group) return;
  // One fade at a time: a fade-out left running would still close a screen that was reopened
  // meanwhile.
  eng::tween::KillAll(group);
  eng::ObjectRef<eng::ui::CanvasGroup> ref(group);
  eng::Tween t = eng::tween::Float([ref] { return ref ? ref->alpha() : 0.0f; },
                                   [ref](float a) {
                                     if (ref) ref->SetAlpha(a);
                                   },
                                   to, seconds, group, eng::ObjectRef<eng::Object>(group));
  t.SetUpdate(eng::TweenUpdate::Real);
  if (linear) t.SetEase(eng::Ease::Linear);
  if (closeWhenDone) {
    BaseMediator* owner = m_pOwner;
    t.OnComplete([owner] { owner->ChangeState(eBaseMediatorState::Close); });
  }
}

}  // namespace mossgrove
