/*
 * Moves and fades interface elements through tweens that hold only object references to their
 * targets and are registered for killing in the caller's group. A null element is accepted
 * everywhere.
 */
#include "game/screens/game/ScreenTween.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ElementBaseUI.h"
#include "game/ui/ImageUI.h"

namespace mossgrove {

void ScreenTween::Place(ElementBaseUI* element, eng::Vec3 p) {
  if (eng::ui::RectTransform* rt = element ? element->rectTransform() : nullptr) rt->SetAnchoredPosition3D(p);
}

void ScreenTween::Slide(ElementBaseUI* element, eng::Vec3 to, float duration, float delay,
                        eng::DisposableGroup& group) {
  eng::ui::RectTransform* rt = element ? element->rectTransform() : nullptr;
  if (!rt) return;
  eng::ObjectRef<eng::ui::RectTransform> ref(rt);
  // No start value is passed: the tween reads it from the element, so call Place first when the
  // slide must begin at a fixed point.
  eng::Tween t = eng::tween::Vector([ref] { return ref ? ref->anchoredPosition3D() : eng::Vec3(0.0f); },
                                    [ref](eng::Vec3 v) {
                                      if (ref) ref->SetAnchoredPosition3D(v);
                                    },
                                    to, duration, rt, eng::ObjectRef<eng::Object>(rt));
  t.SetDelay(delay);
  // Clearing or disposing the group kills the tween, which is how a screen stops its motion.
  group.Add(eng::Disposable([t]() mutable { t.Kill(); }));
}

void ScreenTween::FadeImage(ImageUI* image, float to, float duration, eng::DisposableGroup& group,
                            std::function<void()> done) {
  eng::ui::Image* img = image ? image->image() : nullptr;
  if (!img) {
    // With no image there is nothing to fade, yet done still runs, at once and before FadeImage
    // returns, so a caller that continues in done is not left waiting.
    if (done) done();
    return;
  }
  eng::ObjectRef<eng::ui::Image> ref(img);
  eng::Tween t = eng::tween::Float([ref] { return ref ? ref->alpha() : 0.0f; },
                                   [ref](float a) {
                                     if (ref) ref->SetAlpha(a);
                                   },
                                   to, duration, img, eng::ObjectRef<eng::Object>(img));
  if (done) t.OnComplete(std::move(done));
  group.Add(eng::Disposable([t]() mutable { t.Kill(); }));
}

}  // namespace mossgrove
