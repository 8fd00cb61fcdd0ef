/*
 * Keeps running tweens in one list of shared cores and moves them on when Step is called with
 * their update kind. A factory builds a core from two closures, one reading the start value and
 * one writing a blended value, and puts it in the list at once. The returned handle shares that
 * core, so setters chained after creation still reach it. A finished or killed core is marked done
 * and leaves the list at the end of the next Step, or when Reset clears it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace eng {
namespace detail {

// A tween waits out its delay, starts, and ends as done. Nothing clears done again, and both
// Advance and Finish return at once when it is set.
struct TweenCore {
  // Only compared, as the key for KillAll; it is not dereferenced.
  const void* target = nullptr;
  ObjectRef<Object> owner;
  // Tells a tween that has no owner from one whose owner is gone; the reference alone tests empty
  // for both.
  bool hasOwner = false;
  float duration = 0;
  float delayLeft = 0;
  Ease ease = kDefaultEase;
  // Either -1 for endless or at least 1; SetLoops keeps it so.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  TweenUpdate update = TweenUpdate::Normal;
  bool linearProgress = false;  // punch tweens shape their own curve
  double elapsed = 0;
  bool started = false;
  bool done = false;
  std::function<void()> capture;     // reads the start value when the tween starts
  std::function<void(float)> apply;  // writes the value at an eased progress
  std::function<void()> onComplete;

  bool OwnerGone() const { return hasOwner && !owner; }

  float EasedAt(float t) const { return linearProgress ? t : Evaluate(ease, t); }

  void Finish(bool runCompletion) {
    if (done) return;
    // A tween completed during its delay has not read its start value yet, and apply blends from
    // that value.
    if (!started && capture) capture();
    started = true;
    // An even number of Yoyo loops ends where it began: 2 loops go there and back, so the final
    // value is the one at progress 0.
    bool endAtStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    apply(EasedAt(endAtStart ? 0.0f : 1.0f));
    // Set before the callback runs, so a callback that kills this tween does nothing and IsActive
    // is already false inside it.
    done = true;
    if (runCompletion && onComplete) {
      // Moved out so that the closure and what it captured are released after the call, even if it
      // holds a handle to this very tween.
      auto fn = std::move(onComplete);
      onComplete = nullptr;
      fn();
    }
  }

  void Advance(float dt) {
    if (done) return;
    // Must come before capture and apply, which may use the owner unchecked. The tween ends
    // without its completion callback.
    if (OwnerGone()) {
      done = true;
      return;
    }
    if (delayLeft > 0) {
      delayLeft -= dt;
      if (delayLeft > 0) return;
      // Time left over from the delay counts towards the tween: with 0.1 s of delay left and a dt
      // of 0.25, it starts 0.15 s in.
      dt = -delayLeft;
      delayLeft = 0;
    }
    if (!started) {
      started = true;
      if (capture) capture();
    }
    elapsed += dt;
    // Guards the division below. It also ends an endless tween of zero length on its first step.
    if (duration <= 0) {
      Finish(true);
      return;
    }
    if (loops > 0 && elapsed >= static_cast<double>(duration) * loops) {
      Finish(true);
      return;
    }
    // Progress is computed from the total elapsed time, not accumulated, so loops never drift.
    double cycles = elapsed / duration;
    // With a duration of 0.5 and 0.7 s elapsed, cycles is 1.4: one whole loop and a fraction of
    // 0.4. Yoyo runs that second loop backwards, at 0.6.
    double whole = std::floor(cycles);
    float frac = static_cast<float>(cycles - whole);
    bool backwards = loopType == LoopType::Yoyo && (static_cast<long long>(whole) % 2 == 1);
    apply(EasedAt(backwards ? 1.0f - frac : frac));
  }
};

}  // namespace detail

namespace {
std::vector<std::shared_ptr<detail::TweenCore>>& Running() {
  static std::vector<std::shared_ptr<detail::TweenCore>> list;
  return list;
}

// The list holds its own share of the core, so a tween runs on when the caller drops the handle.
Tween Start(std::shared_ptr<detail::TweenCore> core) {
  Running().push_back(core);
  return Tween(std::move(core));
}

std::shared_ptr<detail::TweenCore> NewCore(const void* target, float duration) {
  auto c = std::make_shared<detail::TweenCore>();
  c->target = target;
  c->duration = duration;
  return c;
}

template <class V, class Get, class Set, class Lerp>
Tween Between(Get get, Set set, V to, float duration, const void* target, ObjectRef<Object> owner,
              bool hasOwner, Lerp lerp) {
  auto c = NewCore(target, duration);
  c->owner = owner;
  c->hasOwner = hasOwner;
  // Shared by both closures: capture writes the start value that apply reads later. It is read
  // when the tween starts, not when it is created, so a delayed tween begins from wherever the
  // value is by then.
  auto from = std::make_shared<V>();
  c->capture = [from, get] { *from = get(); };
  c->apply = [from, set, to, lerp](float e) { set(lerp(*from, to, e)); };
  return Start(std::move(c));
}

Vec3 LerpV(const Vec3& a, const Vec3& b, float e) {
  return a + (b - a) * e;
}

// setup must set apply, which Advance and Finish call without a check.
Tween TransformTween(Transform* t, float duration,
                     std::function<void(std::shared_ptr<detail::TweenCore>&)> setup) {
  auto c = NewCore(t, duration);
  c->owner = ObjectRef<Object>(t);
  c->hasOwner = true;
  setup(c);
  return Start(std::move(c));
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (m_core) m_core->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started, as the start value has been read by then.
  if (m_core && !m_core->started) m_core->delayLeft = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (m_core) {
    // 0 becomes 1, and any negative count becomes -1, endless.
    m_core->loops = loops < 0 ? -1 : std::max(1, loops);
    m_core->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(TweenUpdate update) {
  if (m_core) m_core->update = update;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (m_core) m_core->onComplete = std::move(fn);
  return *this;
}
void Tween::Kill(bool complete) {
  if (!m_core || m_core->done) return;
  // With the owner gone there is nothing to write the end value to, so even a completing kill just
  // marks the tween done and skips the callback.
  if (complete && !m_core->OwnerGone()) {
    m_core->Finish(true);
  } else {
    m_core->done = true;
  }
}
bool Tween::IsActive() const {
  return m_core && !m_core->done && !m_core->OwnerGone();
}

namespace tween {

Tween Move(Transform* t, Vec3 to, float d) {
  if (!t) return Tween();
  ObjectRef<Transform> ref(t);
  // The closures use ref unchecked. They rely on the owner being the same transform, which Advance
  // and Kill test before they reach capture or apply.
  return Between<Vec3>([ref] { return ref->position(); }, [ref](Vec3 v) { ref->SetPosition(v); }, to, d, t,
                       ObjectRef<Object>(t), true, LerpV);
}

Tween LocalMove(Transform* t, Vec3 to, float d) {
  if (!t) return Tween();
  ObjectRef<Transform> ref(t);
  return Between<Vec3>([ref] { return ref->localPosition(); }, [ref](Vec3 v) { ref->SetLocalPosition(v); },
                       to, d, t, ObjectRef<Object>(t), true, LerpV);
}

Tween Rotate(Transform* t, Quat to, float d) {
  if (!t) return Tween();
  ObjectRef<Transform> ref(t);
  return Between<Quat>([ref] { return ref->rotation(); }, [ref](Quat q) { ref->SetRotation(q); }, to, d, t,
                       ObjectRef<Object>(t), true,
                       [](const Quat& a, const Quat& b, float e) { return math::Slerp(a, b, e); });
}

Tween LocalRotate(Transform* t, Quat to, float d) {
  if (!t) return Tween();
  ObjectRef<Transform> ref(t);
  return Between<Quat>([ref] { return ref->localRotation(); }, [ref](Quat q) { ref->SetLocalRotation(q); },
                       to, d, t, ObjectRef<Object>(t), true,
                       [](const Quat& a, const Quat& b, float e) { return math::Slerp(a, b, e); });
}

Tween Scale(Transform* t, Vec3 to, float d) {
  if (!t) return Tween();
  ObjectRef<Transform> ref(t);
  return Between<Vec3>([ref] { return ref->localScale(); }, [ref](Vec3 v) { ref->SetLocalScale(v); }, to, d,
                       t, ObjectRef<Object>(t), true, LerpV);
}

Tween PunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  if (!t) return Tween();
  ObjectRef<Transform> ref(t);
  // At 0 the swings back vanish and the scale moves only to the punch side; at 1 they are as
  // strong as the swings out, apart from the decay.
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  vibrato = std::max(1, vibrato);
  return TransformTween(t, d, [=](std::shared_ptr<detail::TweenCore>& c) {
    auto start = std::make_shared<Vec3>();
    // The swing and its decay need the raw progress, so SetEase has no effect on a punch.
    c->linearProgress = true;
    c->capture = [ref, start] { *start = ref->localScale(); };
    c->apply = [ref, start, punch, vibrato, elasticity](float p) {
      if (!ref) return;
      // A decaying oscillation: `vibrato` half-swings, the swings back scaled by elasticity.
      float s = std::sin(p * static_cast<float>(vibrato) * math::kPi);
      // With vibrato 4 and elasticity 0.5, p = 0.125 gives 0.875 of the punch and p = 0.375 gives
      // -0.5 * 0.625 = -0.3125 of it.
      if (s < 0) s *= elasticity;
      float decay = 1.0f - p;
      ref->SetLocalScale(p >= 1.0f ? *start : *start + punch * (s * decay));
    };
  });
}

Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float d, const void* target,
            ObjectRef<Object> owner) {
  if (!get || !set) return Tween();
  // Index 0 is taken as no owner. Such a tween runs until it finishes or is killed, whatever
  // becomes of the things get and set touch.
  bool hasOwner = owner.id().index != 0;
  return Between<float>(get, set, to, d, target, owner, hasOwner,
                        [](float a, float b, float e) { return a + (b - a) * e; });
}

Tween ColorTo(std::function<Color()> get, std::function<void(Color)> set, Color to, float d,
              const void* target, ObjectRef<Object> owner) {
  if (!get || !set) return Tween();
  bool hasOwner = owner.id().index != 0;
  return Between<
      Color>(get, set, to, d, target, owner, hasOwner, [](const Color& a, const Color& b, float e) {
    // Not clamped: an overshooting ease passes the target, so 0.2 to 1.0 at e = 1.1 gives 1.08.
    return Color{a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
  });
}

Tween Vector(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d, const void* target,
             ObjectRef<Object> owner) {
  if (!get || !set) return Tween();
  bool hasOwner = owner.id().index != 0;
  return Between<Vec3>(get, set, to, d, target, owner, hasOwner, LerpV);
}

int KillAll(const void* target, bool complete) {
  // Tweens made without a target hold null too, and would all match.
  if (!target) return 0;
  int n = 0;
  // Copy: a completion may start or kill other tweens.
  auto list = Running();
  for (auto& c : list) {
    // done is tested per entry because a completion earlier in this loop may have ended a later
    // tween.
    if (c->done || c->target != target) continue;
    Tween(c).Kill(complete);
    ++n;
  }
  return n;
}

void Step(TweenUpdate kind, float dt) {
  auto& list = Running();
  const size_t n = list.size();  // tweens started during this step begin with the next one
  for (size_t i = 0; i < n; ++i) {
    // Holds the core during Advance, whose callbacks may start tweens and make the list
    // reallocate. The loop goes by index for the same reason.
    std::shared_ptr<detail::TweenCore> c = list[i];
    if (c->update == kind) c->Advance(dt);
  }
  // Drops done tweens of every update kind, including those killed since the last step.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->done; }), list.end());
}

size_t ActiveCount() {
  size_t n = 0;
  // Tests done alone, so a tween whose owner is gone still counts until a step of its kind
  // notices.
  for (auto& c : Running()) n += c->done ? 0 : 1;
  return n;
}

void Reset() {
  // Handles may outlive the list; without the mark they would still report active, and a
  // completing Kill would run the callback.
  for (auto& c : Running()) c->done = true;
  Running().clear();
}

}  // namespace tween
}  // namespace eng
