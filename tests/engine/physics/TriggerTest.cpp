// Trigger entry in the fixed step: once per entry, on both sides, never for disabled or inactive
// colliders, safe when handlers change the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rx/Disposable.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

// Records every OnTriggerEnter its object hears, as "<this object>:<other object>".
std::vector<std::string> g_heard;

class Listener : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    g_heard.push_back(gameObject()->name() + ":" + other.gameObject()->name());
    if (onEnter) onEnter(other);
  }
  std::function<void(Collider&)> onEnter;
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    sim.loop().SetPhysicsStage([] { PhysicsWorld::Step(); });
  }
  void TearDown() override { PhysicsWorld::Shutdown(); }

  GameObject* Zone(const char* name, Vec3 pos) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>(Vec3(2.0f))->SetTrigger(true);
    g->AddComponent<Listener>();
    return g;
  }
  GameObject* Ball(const char* name, Vec3 pos) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<SphereCollider>(0.25f);
    g->AddComponent<KinematicBody>();
    g->AddComponent<Listener>();
    return g;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(g_heard.begin(), g_heard.end(), entry));
  }

  mtest::Sim sim;
};

TEST_F(TriggerTest, EnterIsRaisedOncePerEntryOnBothSides) {
  GameObject* zone = Zone("zone", {0, 0, 0});
  GameObject* ball = Ball("ball", {0, 0, -5});
  std::vector<std::string> streamed;
  DisposableGroup group;
  zone->GetComponent<BoxCollider>()->OnTriggerEnterAsObservable().Subscribe(
      [&](Collider* other) { streamed.push_back(other->gameObject()->name()); }, group);

  sim.RunFrames(3);
  EXPECT_TRUE(g_heard.empty());

  ball->GetComponent<KinematicBody>()->MovePosition({0, 0, 0.5f});
  sim.RunFrames(10);  // many fixed steps while it stays inside
  EXPECT_EQ(Count("zone:ball"), 1);
  EXPECT_EQ(Count("ball:zone"), 1);
  EXPECT_EQ(streamed, std::vector<std::string>{"ball"});

  ball->transform()->SetPosition({0, 0, 5});  // leaves
  sim.RunFrames(2);
  ball->transform()->SetPosition({0, 0, 0});  // and comes back: a new entry
  sim.RunFrames(2);
  EXPECT_EQ(Count("zone:ball"), 2);
  EXPECT_EQ(streamed.size(), 2u);

  // A disposed subscription hears nothing more; the behaviour still does.
  group.Dispose();
  ball->transform()->SetPosition({0, 0, 5});
  sim.RunFrames(1);
  ball->transform()->SetPosition({0, 0, 0});
  sim.RunFrames(1);
  EXPECT_EQ(Count("zone:ball"), 3);
  EXPECT_EQ(streamed.size(), 2u);
}

TEST_F(TriggerTest, EntryHappensInTheFixedStepNotAtOnce) {
  Zone("zone", {0, 0, 0});
  Ball("ball", {0, 0, 0});
  EXPECT_TRUE(g_heard.empty());
  PhysicsWorld::Step();
  EXPECT_EQ(Count("zone:ball"), 1);
  PhysicsWorld::Step();
  EXPECT_EQ(Count("zone:ball"), 1);
}

TEST_F(TriggerTest, InactiveOrDisabledCollidersRaiseNothing) {
  struct Case {
    const char* name;
    std::function<void(GameObject* zone, GameObject* ball)> spoil;
  };
  const Case cases[] = {
      {"inactive trigger object", [](GameObject* z, GameObject*) { z->SetActive(false); }},
      {"inactive entering object", [](GameObject*, GameObject* b) { b->SetActive(false); }},
      {"disabled trigger collider",
       [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->SetEnabled(false); }},
      {"disabled entering collider",
       [](GameObject*, GameObject* b) { b->GetComponent<Collider>()->SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_heard.clear();
    GameObject* zone = Zone("zone", {0, 0, 0});
    GameObject* ball = Ball("ball", {0, 0, -5});
    c.spoil(zone, ball);
    ball->transform()->SetPosition({0, 0, 0});
    sim.RunFrames(3);
    EXPECT_TRUE(g_heard.empty());
    DestroyImmediate(zone);
    DestroyImmediate(ball);
  }
}

TEST_F(TriggerTest, ReEnablingWhileInsideCountsAsANewEntry) {
  GameObject* zone = Zone("zone", {0, 0, 0});
  Ball("ball", {0, 0, 0});
  sim.RunFrames(2);
  ASSERT_EQ(Count("zone:ball"), 1);
  zone->SetActive(false);
  sim.RunFrames(2);
  zone->SetActive(true);
  sim.RunFrames(2);
  EXPECT_EQ(Count("zone:ball"), 2);
}

TEST_F(TriggerTest, CollidersOfOneObjectOrOneBodyNeverPair) {
  GameObject* body = Ball("body", {0, 0, 0});
  body->AddComponent<BoxCollider>()->SetTrigger(true);  // same object
  GameObject* part = GameObject::Create("part", body->transform());
  part->AddComponent<BoxCollider>()->SetTrigger(true);  // same body, a child
  part->AddComponent<Listener>();
  GameObject* plain = GameObject::Create("plain");  // a plain collider touching a plain collider: nothing
  plain->AddComponent<SphereCollider>(2.0f);
  sim.RunFrames(3);
  // Only the child's trigger meets the other object's plain sphere; nothing inside the body pairs up.
  EXPECT_EQ(Count("part:plain"), 1);
  EXPECT_EQ(Count("body:plain"), 2);  // the body's own trigger, and the child's trigger reported to the body
  EXPECT_EQ(Count("body:part"), 0);
  EXPECT_EQ(Count("part:body"), 0);
}

TEST_F(TriggerTest, HandlersMayDisableOrDestroyWhatTheyHear) {
  GameObject* a = Zone("a", {0, 0, 0});
  GameObject* b = Zone("b", {10, 0, 0});
  GameObject* ball = Ball("ball", {0, 0, 0});
  GameObject* ball2 = Ball("ball2", {10, 0, 0});
  ObjectRef<GameObject> ball2Ref(ball2);
  // The first zone to hear its ball destroys the other ball now and hides the other zone: neither may
  // then raise anything, and nothing may touch freed memory.
  a->GetComponent<Listener>()->onEnter = [&](Collider&) {
    DestroyImmediate(ball2Ref.get());
    b->SetActive(false);
  };
  b->GetComponent<Listener>()->onEnter = [&](Collider&) {
    if (GameObject* g = ball2Ref.get()) DestroyImmediate(g);
    a->SetActive(false);
  };
  sim.RunFrames(2);
  // Exactly one zone heard its ball; the other pair was dropped.
  EXPECT_EQ(Count("a:ball") + Count("b:ball2"), 1);
  EXPECT_EQ(Count("ball:a") + Count("ball2:b"), Count("a:ball") == 1 ? Count("ball:a") + 0 : 1);
  EXPECT_FALSE(ball2Ref);
  (void)ball;
}

TEST_F(TriggerTest, HandlerDestroyingTheBodyStopsTheRestOfTheDelivery) {
  Zone("zone", {0, 0, 0});
  GameObject* root = GameObject::Create("root");
  root->transform()->SetPosition({0, 0, -5});
  root->AddComponent<KinematicBody>();
  root->AddComponent<Listener>();
  GameObject* part = GameObject::Create("part", root->transform());
  part->AddComponent<SphereCollider>(0.25f);
  ObjectRef<GameObject> rootRef(root);
  part->AddComponent<Listener>()->onEnter = [&](Collider&) { DestroyImmediate(rootRef.get()); };
  sim.RunFrames(1);
  root->GetComponent<KinematicBody>()->MovePosition({0, 0, 0});
  sim.RunFrames(2);
  EXPECT_FALSE(rootRef);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"zone:part", "part:zone"}));  // the body's object is gone
}

TEST_F(TriggerTest, KinematicBodyMovedInFixedStepsEntersAtTheRightStep) {
  GameObject* zone = Zone("goal", {0, 0, 10});
  GameObject* ball = Ball("ball", {0, 0, 0});
  (void)zone;
  // The ball moves 1 unit per fixed step; the zone's near face is at z = 9, the ball's radius 0.25, so
  // the first step that sees it inside is the one that puts it at z = 9.
  class Mover : public Behaviour {
   public:
    int steps = 0;
    int enteredAt = -1;
    void FixedUpdate() override {
      ++steps;
      gameObject()->GetComponent<KinematicBody>()->MovePosition({0, 0, static_cast<float>(steps)});
    }
  };
  auto* mover = ball->AddComponent<Mover>();
  ball->GetComponent<Listener>()->onEnter = [&](Collider&) { mover->enteredAt = mover->steps; };
  sim.RunSeconds(0.5);
  // The collision pass runs before FixedUpdate in a step, so the move of step 9 is seen in step 10.
  EXPECT_EQ(mover->enteredAt, 9);
  EXPECT_EQ(Count("ball:goal"), 1);
}

}  // namespace
