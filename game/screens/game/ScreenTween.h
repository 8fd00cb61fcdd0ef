#pragma once
// Small helpers the game screens share: sliding an element's anchored position and fading an image's
// alpha on game time, each tween ended when its element is destroyed and kept in the screen's group so a
// screen that is left or destroyed stops its motion.
#include <functional>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Tween.h"

namespace mossgrove {

class ElementBaseUI;
class ImageUI;

class ScreenTween {
 public:
  /// Places the element at `p` (anchored position, canvas units).
  static void Place(ElementBaseUI* element, eng::Vec3 p);
  /// Slides the element to `to` over `duration` after `delay`, with the default easing.
  static void Slide(ElementBaseUI* element, eng::Vec3 to, float duration, float delay,
                    eng::DisposableGroup& group);
  /// Fades the image's alpha to `to`, then calls `done`.
  static void FadeImage(ImageUI* image, float to, float duration, eng::DisposableGroup& group,
                        std::function<void()> done = {});
};

}  // namespace mossgrove
