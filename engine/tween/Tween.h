#pragma once
// Tweens move a value from where it is to a target over time with an easing curve: positions, rotations
// (the shortest way), scales, and any float, colour or vector through a getter and setter (materials, UI
// alpha and anchored positions plug in that way). The frame loop steps them; a tween whose owner object
// is destroyed ends quietly. Tween is a handle: keep it to change or kill the tween; dropping it does not
// stop the tween.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

class Transform;

enum class LoopType { Restart, Yoyo };
enum class TweenUpdate {
  Normal,  // game time, in the update step
  Fixed,   // game time, in each fixed step
  Real,    // real time, ignoring the time scale
};

namespace detail {
struct TweenCore;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// loops = -1 loops forever; Yoyo plays back and forth, each way one loop.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUpdate(TweenUpdate update);
  Tween& OnComplete(std::function<void()> fn);
  /// Ends the tween where it is; with complete, jumps to its end value and runs the completion first.
  void Kill(bool complete = false);
  /// Still running (or waiting for its delay).
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<detail::TweenCore> m_core;
};

namespace tween {

Tween Move(Transform* target, Vec3 to, float duration);
Tween LocalMove(Transform* target, Vec3 to, float duration);
/// World rotation to `to`, the shortest way.
Tween Rotate(Transform* target, Quat to, float duration);
Tween LocalRotate(Transform* target, Quat to, float duration);
Tween Scale(Transform* target, Vec3 to, float duration);
/// Shakes the local scale around its value and comes back to it exactly. vibrato: oscillations over the
/// duration; elasticity 0..1: how far it swings back past the start.
Tween PunchScale(Transform* target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

/// Generic tweens. `target` is the key KillAll matches (any address); `owner`, when given, ends the tween
/// once that object is destroyed.
Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
            const void* target = nullptr, ObjectRef<Object> owner = {});
Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
              const void* target = nullptr, ObjectRef<Object> owner = {});
Tween Vector(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration,
             const void* target = nullptr, ObjectRef<Object> owner = {});

/// Kills every tween of a target (a Transform* for transform tweens). Returns how many.
int KillAll(const void* target, bool complete = false);
/// Advances the tweens of one update kind by dt seconds. Called by the frame loop only.
void Step(TweenUpdate kind, float dt);
/// Number of running tweens.
size_t ActiveCount();
/// Kills everything without completions (a new run, tests).
void Reset();

}  // namespace tween
}  // namespace eng
