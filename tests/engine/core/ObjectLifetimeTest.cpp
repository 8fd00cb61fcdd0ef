/*
 * Checks when objects and their components come to life, when they go, and what handles to them
 * read in between. Recorder logs its hook calls, Update aside, to one shared list that the fixture
 * empties before each test, so a test can compare the exact order of calls. Destroyed objects and
 * those of a replaced scene stay in place until the frame ends. A test therefore steps the
 * simulation by frames or by game time, then looks at its ObjectRefs, which read null for what is
 * gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

std::vector<std::string> g_events;

// Update is counted instead of logged, so the expected event lists do not depend on how many
// frames a test runs.
class Recorder : public Copyable<Recorder, Behaviour> {
 public:
  std::string tagText = "r";
  void Awake() override { g_events.push_back(tagText + ":awake"); }
  void OnEnable() override { g_events.push_back(tagText + ":enable"); }
  void Start() override { g_events.push_back(tagText + ":start"); }
  void Update() override { ++updates; }
  void OnDisable() override { g_events.push_back(tagText + ":disable"); }
  void OnDestroy() override { g_events.push_back(tagText + ":destroy"); }
  int updates = 0;
};

class LifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  mtest::Sim sim;
};

TEST_F(LifetimeTest, HandleReadsNullAfterDestroyAndNeverAliases) {
  GameObject* g = GameObject::Create("g");
  auto* r = g->AddComponent<Recorder>();
  ObjectRef<GameObject> ref(g);
  ObjectRef<Recorder> rref(r);
  Destroy(g);
  EXPECT_TRUE(ref);  // deferred: still there until the end of the frame
  sim.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(rref);  // components go with their object
  // A new object may reuse the slot; the old handle must not resolve to it.
  GameObject* h = GameObject::Create("h");
  EXPECT_FALSE(ref);
  EXPECT_NE(ref.get(), h);
}

TEST_F(LifetimeTest, DestroyDuringAWalkOfTheChildrenFreesNothingUntilTheFlush) {
  GameObject* root = GameObject::Create("root");
  for (int i = 0; i < 5; ++i) GameObject::Create("child" + std::to_string(i), root->transform());
  std::vector<ObjectRef<GameObject>> refs;
  Transform* t = root->transform();
  // The bound is read anew on each pass. If Destroy took children out at once, the counts would
  // run 5, 4, 3, 2 and the walk would stop after child0, child2 and child4.
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* ch = t->GetChild(i)->gameObject();
    refs.emplace_back(ch);
    Destroy(ch);
    EXPECT_EQ(t->childCount(), 5);  // the walk sees an unchanged list
    EXPECT_EQ(ch->name(), "child" + std::to_string(i));
  }
  sim.RunFrames(1);
  EXPECT_EQ(t->childCount(), 0);
  for (auto& r : refs) EXPECT_FALSE(r);
}

TEST_F(LifetimeTest, HooksRunInOrderAndOnlyWhileLive) {
  GameObject* g = GameObject::Create("g");
  g->SetActive(false);
  auto* r = g->AddComponent<Recorder>();
  EXPECT_TRUE(g_events.empty());  // an inactive object is not awoken
  g->SetActive(true);
  sim.RunFrames(2);
  EXPECT_EQ(r->updates, 2);
  r->SetEnabled(false);
  sim.RunFrames(1);
  EXPECT_EQ(r->updates, 2);
  r->SetEnabled(true);
  Destroy(g);
  sim.RunFrames(1);
  // The second enable brings no second awake or start: those two run once per component, however
  // often it is switched off and on. Destroying an enabled component disables it first, hence the
  // last pair.
  std::vector<std::string> want{"r:awake",  "r:enable",  "r:start",  "r:disable",
                                "r:enable", "r:disable", "r:destroy"};
  EXPECT_EQ(g_events, want);
}

TEST_F(LifetimeTest, DelayedDestroyWaitsForGameTime) {
  GameObject* g = GameObject::Create("g");
  ObjectRef<GameObject> ref(g);
  Destroy(g, 1.0f);
  // Checked at 0.9 s and again at 1.1 s, a tenth either side of the 1 s delay, so the frame step
  // does not decide the result.
  sim.RunSeconds(0.9);
  EXPECT_TRUE(ref);
  sim.RunSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifetimeTest, InstantiateCopiesTheTreeWithCopyableComponents) {
  auto tpl = GameObject::CreateDetached("tpl");
  tpl->SetLayer(8);
  tpl->SetTag("Piece");
  auto* child = GameObject::Create("inner", tpl->transform());
  child->transform()->SetLocalPosition({0, 1, 0});
  child->SetActive(false);
  tpl->AddComponent<Recorder>()->tagText = "copy";
  EXPECT_TRUE(g_events.empty());  // a template is not live
  EXPECT_EQ(World::Find("tpl"), nullptr);

  GameObject* copy = Instantiate(*tpl, Vec3(5, 0, 0), math::Identity());
  EXPECT_NE(copy, tpl.get());
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_TRUE(copy->CompareTag("Piece"));
  Transform* inner = copy->transform()->Find("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->gameObject()->activeSelf());
  // The child's local (0, 1, 0) under a root placed at (5, 0, 0) without rotation gives world (5,
  // 1, 0).
  EXPECT_NEAR(inner->position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(inner->position().y, 1.0f, 1e-5f);
  ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
  // The tag reads "copy", not the default "r", so fields are copied before Awake runs. No start
  // yet: no frame has run since the copy was made.
  EXPECT_EQ(g_events, (std::vector<std::string>{"copy:awake", "copy:enable"}));
  // The template is untouched by changes to the copy.
  inner->SetLocalPosition({0, 9, 0});
  EXPECT_NEAR(tpl->transform()->Find("inner")->localPosition().y, 1.0f, 1e-5f);
}

TEST_F(LifetimeTest, ReplacedSceneIsDestroyedAtTheFlushAndPersistentObjectsStay) {
  GameObject* keep = GameObject::Create("keep");
  World::DontDestroyOnLoad(keep);
  GameObject* old = GameObject::Create("old");
  old->AddComponent<Recorder>()->tagText = "old";
  ObjectRef<GameObject> oldRef(old), keepRef(keep);
  World::ReplaceScene(std::make_unique<Scene>("Next"));
  EXPECT_TRUE(oldRef);  // freed at the end of the frame, not while the frame may walk it
  // The disable hook has already run inside ReplaceScene, though the object itself is still there.
  EXPECT_EQ(g_events.back(), "old:disable");
  sim.RunFrames(1);
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(keepRef);
  EXPECT_EQ(World::Find("keep"), keep);
  EXPECT_EQ(World::ActiveScene().name(), "Next");
}

TEST_F(LifetimeTest, MainCameraByTagSkipsInactiveObjects) {
  GameObject* off = GameObject::Create("off");
  off->SetTag("MainCamera");
  off->SetActive(false);
  EXPECT_EQ(World::FindWithTag("MainCamera"), nullptr);
  // Created after the inactive one with the same tag, so a lookup that took the first match
  // regardless of state would return the wrong object.
  GameObject* on = GameObject::Create("on");
  on->SetTag("MainCamera");
  EXPECT_EQ(World::FindWithTag("MainCamera"), on);
}

}  // namespace
