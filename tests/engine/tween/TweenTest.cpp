/*
 * Starts tweens on transforms and plain floats, lets simulated frames run for a known time and
 * compares the values with what the easing, delay, loops and clock should give. The values move as
 * those frames run, except when a tween is killed with completion, which applies the end value at
 * once. Destroying the object ends its tweens too, but without completion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  mtest::Sim sim;
};

TEST_F(TweenTest, EndsExactlyOnItsTargetWithCompletion) {
  GameObject* g = GameObject::Create("g");
  bool done = false;
  // 0.35 s is not a whole number of frames: the last step must land on the target, not near it.
  tween::Move(g->transform(), {1.234f, -5, 7}, 0.35f).OnComplete([&] { done = true; });
  sim.RunSeconds(0.2);
  EXPECT_FALSE(done);
  sim.RunSeconds(0.3);
  EXPECT_TRUE(done);
  EXPECT_EQ(g->transform()->position(), Vec3(1.234f, -5, 7));
  EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, EndlessYoyoDoesNotDrift) {
  float v = 0;
  // A loop of 0.3 s is nine whole frames, so loop ends fall on frame ends; an error left by each
  // loop would add up over 200 of them and show.
  tween::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.3f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
  // After many loops, at whole multiples of the duration the value is back at an end exactly.
  sim.RunFrames(30 * 60);  // 60 s = 200 loops: even, so at the start value
  EXPECT_NEAR(v, 0.0f, 1e-3f);
  sim.RunFrames(9);  // +0.3 s: the far end
  EXPECT_NEAR(v, 1.0f, 1e-3f);
}

TEST_F(TweenTest, DelayRotationShortestWayAndScaleDefaultsToOutQuad) {
  GameObject* g = GameObject::Create("g");
  g->transform()->SetEulerAngles({0, 350, 0});
  tween::Rotate(g->transform(), math::Euler(0, 10, 0), 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  sim.RunSeconds(0.5);
  // The delay has just run out. From 350° to 10° is 20° in one second, or 0.67° a frame, so the
  // tolerance does not let the turn start a whole frame early.
  EXPECT_NEAR(g->transform()->eulerAngles().y, 350.0f, 0.5f);
  sim.RunSeconds(0.5);
  // Half way the short way round is 0°, never 180°.
  float y = g->transform()->eulerAngles().y;
  EXPECT_TRUE(y < 1.0f || y > 359.0f) << y;
  sim.RunSeconds(0.6);
  EXPECT_NEAR(g->transform()->eulerAngles().y, 10.0f, 1e-2f);

  tween::Scale(g->transform(), {3, 3, 3}, 1.0f);
  sim.RunSeconds(0.5);
  // No ease was set for this one. OutQuad at half time gives 0.75, so the scale is 2.5; a linear
  // tween would stand at 2, well outside the tolerance.
  EXPECT_NEAR(g->transform()->localScale().x, 1 + 2 * Evaluate(Ease::OutQuad, 0.5f), 0.1f);
}

TEST_F(TweenTest, UpdateKindsFollowTheirClocks) {
  Time::SetTimeScale(2.5f);
  float game = 0, real = 0, fixed = 0;
  tween::Float([&] { return game; }, [&](float x) { game = x; }, 1, 1.0f).SetEase(Ease::Linear);
  tween::Float([&] { return real; }, [&](float x) { real = x; }, 1, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(TweenUpdate::Real);
  tween::Float([&] { return fixed; }, [&](float x) { fixed = x; }, 1, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(TweenUpdate::Fixed);
  sim.RunFrames(6);  // 0.2 s real, 0.5 s game
  EXPECT_NEAR(game, 0.5f, 0.01f);
  EXPECT_NEAR(real, 0.2f, 0.01f);
  EXPECT_NEAR(fixed, 0.5f, 0.03f);
}

TEST_F(TweenTest, KillByTargetAndDestroyedOwnerStopTweens) {
  GameObject* g = GameObject::Create("g");
  int completions = 0;
  tween::Move(g->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  tween::Scale(g->transform(), {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
  // Both tweens share the transform as their target. Passing true finishes them first: each calls
  // its completion, and the position is already 5 with no frame run.
  EXPECT_EQ(tween::KillAll(g->transform(), true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(g->transform()->position().x, 5.0f);

  Tween t = tween::LocalMove(g->transform(), {9, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  sim.RunFrames(3);
  Destroy(g);
  sim.RunSeconds(2);
  // The handle can still be asked after the object is gone, and the count below stays at 2 because
  // destruction skips the completion.
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsExactly) {
  GameObject* g = GameObject::Create("g");
  g->transform()->SetLocalScale({1, 1, 1});
  float maxSeen = 0, minSeen = 10;
  tween::PunchScale(g->transform(), {0.2f, 0.2f, 0.2f}, 0.5f, 6, 0.0f);
  for (int i = 0; i < 20; ++i) {
    sim.RunFrames(1);
    maxSeen = std::max(maxSeen, g->transform()->localScale().x);
    minSeen = std::min(minSeen, g->transform()->localScale().x);
  }
  // The scale is sampled once a frame and may miss the peak, so this asks for more than half of
  // the 0.2 punch, not all of it.
  EXPECT_GT(maxSeen, 1.1f);
  EXPECT_GE(minSeen, 1.0f - 1e-6f);  // elasticity 0: never swings back past the start
  EXPECT_EQ(g->transform()->localScale(), Vec3(1, 1, 1));
}

}  // namespace
