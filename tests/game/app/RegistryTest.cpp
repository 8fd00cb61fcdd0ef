// The class-keyed registries and the one current scene controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/core/SceneFactory.h"
#include "game/util/GameState.h"

using namespace mossgrove;

namespace {

// Checks how the controller, model and scene registries make, share and end their instances. Most
// of the small classes below append a line to this one list when they are made or disposed, so a
// test can compare the order of calls as well as their number; the model counts its disposals
// instead. The fixture clears the list before each test and resets the game state after it,
// because the registries are reached through static calls and outlive a single test.
std::vector<std::string> g_events;

class CChildController : public IController {
 public:
  CChildController() { g_events.push_back("child made"); }
  void LoadObjects() override {}
  void Dispose() override { g_events.push_back("child disposed"); }
};

class CTopController : public IController {
 public:
  // The initialiser runs before the body, so the nested Get has finished and logged "child made"
  // before "top made" is added.
  CTopController() : child(CControllerContainer::Get<CChildController>()) { g_events.push_back("top made"); }
  void LoadObjects() override {}
  void Dispose() override {
    g_events.push_back("top disposed");
    // A top controller destroys the ones below it, as the battle does with the board's.
    CControllerContainer::Destroy(child);
  }
  // Borrowed: the registry ends the child, so this class goes through Destroy and never deletes
  // the pointer.
  CChildController* child;
};

class CCountModel : public IModel {
 public:
  void Dispose() override { ++disposed; }
  // Static, so the count can still be read after the instance is gone; it also carries over
  // between tests, so a test must zero it first.
  static inline int disposed = 0;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  // Some tests end with instances still registered while others expect exact counts, so nothing
  // may carry over.
  void TearDown() override { ResetGameState(); }
};

TEST_F(RegistryTest, GetMakesOneInstancePerClassAndTheFirstGetOfATopMakesTheOnesBelowFirst) {
  CTopController* top = CControllerContainer::Get<CTopController>();
  EXPECT_EQ(CControllerContainer::Get<CTopController>(), top);
  EXPECT_EQ(CControllerContainer::Get<CChildController>(), top->child);
  EXPECT_EQ(g_events, (std::vector<std::string>{"child made", "top made"}));
  // The top and its child; the repeated Gets above added nothing.
  EXPECT_EQ(CControllerContainer::Count(), 2u);
}

TEST_F(RegistryTest, DestroyDisposesAndTheNextGetMakesAFreshInstance) {
  CTopController* top = CControllerContainer::Get<CTopController>();
  CControllerContainer::Destroy(top);
  EXPECT_EQ(g_events, (std::vector<std::string>{"child made", "top made", "top disposed", "child disposed"}));
  EXPECT_EQ(CControllerContainer::Count(), 0u);
  // Peek looks without making. A Get here would create a new instance and hide whether the old one
  // had gone.
  EXPECT_EQ(CControllerContainer::Peek<CTopController>(), nullptr);
  g_events.clear();
  CControllerContainer::Get<CTopController>();
  EXPECT_EQ(g_events, (std::vector<std::string>{"child made", "top made"}));
}

TEST_F(RegistryTest, DisposeEndsEveryInstanceOnceEvenWhenOneDestroysAnother) {
  CControllerContainer::Get<CTopController>();
  // The top's Dispose removes the child while the registry is itself ending everything. Counting
  // the events instead of comparing the whole list leaves open which of the two goes first.
  CControllerContainer::Dispose();
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "child disposed"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "top disposed"), 1);
  EXPECT_EQ(CControllerContainer::Count(), 0u);
}

TEST_F(RegistryTest, ASecondInstanceOfARegisteredClassAndDestroyingAnUnknownOneAreRefused) {
  eng::LogCapture log;
  CChildController* first = CControllerContainer::Get<CChildController>();
  EXPECT_EQ(CControllerContainer::Register(std::make_unique<CChildController>()), first);
  EXPECT_TRUE(log.Contains("a second instance"));
  // Lives on the stack, so the registry must use the pointer only to find the class and must not
  // delete what it points at.
  CChildController stranger;
  CControllerContainer::Destroy(&stranger);  // same class: it is the registered one that goes
  EXPECT_EQ(CControllerContainer::Count(), 0u);
  CTopController* top = nullptr;
  CControllerContainer::Destroy(top);
  CChildController other;
  CControllerContainer::Destroy(&other);
  EXPECT_TRUE(log.Contains("which is not registered"));
}

TEST_F(RegistryTest, ModelsLiveInTheirOwnRegistry) {
  CCountModel::disposed = 0;
  CCountModel* m = CModelContainer::Get<CCountModel>();
  EXPECT_EQ(CModelContainer::Get<CCountModel>(), m);
  EXPECT_EQ(CControllerContainer::Count(), 0u);
  CModelContainer::Destroy(m);
  EXPECT_EQ(CCountModel::disposed, 1);
  EXPECT_NE(CModelContainer::Get<CCountModel>(), nullptr);
}

class SceneA : public BaseSceneController {
 public:
  SceneA() { g_events.push_back("A made"); }
  void Dispose() override {
    BaseSceneController::Dispose();
    g_events.push_back("A disposed");
  }
};
class SceneB : public BaseSceneController {
 public:
  SceneB() { g_events.push_back("B made"); }
  void Dispose() override { g_events.push_back("B disposed"); }
};

TEST_F(RegistryTest, TheCurrentSceneIsDisposedBeforeTheNextOneIsMade) {
  using SceneFrameWork::SceneFactory;
  SceneA* a = SceneFactory::Create<SceneA>();
  EXPECT_EQ(SceneFactory::Current(), a);
  SceneB* b = SceneFactory::Create<SceneB>();
  EXPECT_EQ(SceneFactory::Current(), b);
  // Unlike a registry Get, Create does not hand back the running instance of the same class: it
  // ends that one and makes another.
  SceneFactory::Create<SceneA>();  // a replay of a scene: the same class again
  EXPECT_EQ(g_events, (std::vector<std::string>{"A made", "A disposed", "B made", "B disposed", "A made"}));
  SceneFactory::Reset();
  EXPECT_EQ(SceneFactory::Current(), nullptr);
  // "A disposed" is already in the list from the first switch, so only the last entry shows that
  // Reset disposed the replayed scene.
  EXPECT_EQ(g_events.back(), "A disposed");
}

}  // namespace
