/*
 * Checks how game objects are made from template packages, and how the pool, the spawner and the
 * element manager hand them out. A CGameObject stores its settings, asks for its template in
 * LoadObject, and makes its own copy and runs its callback when the template arrives. Ticks
 * carries that through for a first load; once the template is in memory, it all happens inside
 * LoadObject. The tests therefore care about what is set before LoadObject and about what is
 * destroyed while a load is under way.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/PackageWriter.h"
#include "engine/core/Scene.h"
#include "engine/io/AsyncFileReader.h"
#include "game/content/CDynamicElementManager.h"
#include "game/content/CGameObject.h"
#include "game/content/CGameObjectSpawner.h"
#include "game/content/LoadHelper.h"
#include "game/content/PoolManager.h"
#include "game/content/URLConstants.h"
#include "game/util/GameState.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;

namespace {

// Templates here are a root with one inactive child on layer 3; the real glTF reader has its own tests.
AssetPtr TestTemplate(const eng::Package& p, const std::string& path) {
  auto a = std::make_shared<Asset>();
  a->kind = eng::PackageKind::Template;
  a->path = path;
  a->prefab = eng::GameObject::CreateDetached(std::string(p.payload.begin(), p.payload.end()));
  // A layer other than 0 shows whether a copy was given a new layer or kept the template's. The
  // child is inactive to show that a change also reaches hidden children.
  a->prefab->SetLayer(3);
  auto* child = eng::GameObject::Create("inner", a->prefab->transform());
  child->SetLayer(3);
  child->SetActive(false);
  return a;
}

class LoadableObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    dir = mtest::ScratchDir("loadable");
    URLConstants::SetInternalPath(dir.string());
    LoadHelper::SetDecoder(eng::PackageKind::Template, TestTemplate);
    Write("resources/prefab/Node.x", "Node");
    // Loaded by the element manager itself in Init. The file name is lower case, while the payload
    // gives the template's root its name with capitals.
    Write("resources/uiresources/component/component_block_ui.x", "Component_Block_UI");
  }
  void TearDown() override { ResetGameState(); }
  void Write(const std::string& rel, const std::string& name) {
    auto bytes = eng::PackageWriter::Build(eng::PackageKind::Template, "t.glb",
                                           std::vector<uint8_t>(name.begin(), name.end()));
    auto path = dir / (ToLowerAscii(rel) + ".android");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      // The reader is drained before each Update, so the tick counts in these tests do not depend
      // on the thread.
      eng::AsyncFileReader::Drain();
      LoadHelper::Update();
    }
  }
  std::filesystem::path dir;
  mtest::Sim sim;
};

TEST_F(LoadableObjectTest, HiddenAndPlacedBeforeLoadAreAppliedWhenMade) {
  CGameObject a("resources/prefab/Node.x");
  bool callbackSawObject = false;
  a.SetCallBack(
      [&](eng::GameObject* go, const std::vector<std::any>&) { callbackSawObject = go != nullptr; });
  // There is no object for these calls to act on yet. The values are kept and applied to the copy
  // once the template arrives.
  a.SetActive(false);
  a.SetTranform({1, 2, 3}, eng::math::Euler(0, 90, 0));
  a.SetName("Node_7");
  a.LoadObject();
  EXPECT_EQ(a.gameObject(), nullptr);
  Ticks(5);
  ASSERT_NE(a.gameObject(), nullptr);
  EXPECT_TRUE(callbackSawObject);
  EXPECT_FALSE(a.gameObject()->activeSelf());
  EXPECT_EQ(a.gameObject()->name(), "Node_7");
  EXPECT_NEAR(a.Position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(a.gameObject()->transform()->eulerAngles().y, 90.0f, 1e-2f);
  EXPECT_EQ(a.gameObject()->layer(), 3);  // layer 0 leaves the template's layers alone

  // Born position after the load moves the object at once.
  a.SetBornPosition({9, 0, 0});
  EXPECT_NEAR(a.Position().x, 9.0f, 1e-5f);
}

TEST_F(LoadableObjectTest, SecondLoadOfALoadedPathCompletesInsideLoadObject) {
  CGameObject first("resources/prefab/Node.x");
  first.LoadObject();
  Ticks(5);
  ASSERT_NE(first.gameObject(), nullptr);

  CGameObject second("resources/prefab/Node.x");
  second.SetLayer(9);
  bool called = false;
  // Set before LoadObject, which runs the callback before it returns when the template is already
  // in memory.
  second.SetCallBack([&](eng::GameObject*, const std::vector<std::any>&) { called = true; });
  second.LoadObject();
  EXPECT_TRUE(called);
  ASSERT_NE(second.gameObject(), nullptr);
  EXPECT_NE(second.gameObject(), first.gameObject());
  // A layer other than 0 replaces the template's layer 3 throughout the copy.
  EXPECT_EQ(second.gameObject()->layer(), 9);
  EXPECT_EQ(second.gameObject()->transform()->Find("inner")->gameObject()->layer(), 9);  // inactive child too
}

TEST_F(LoadableObjectTest, DestroyKindsAndUnloadAll) {
  CGameObject a("resources/prefab/Node.x"), b("resources/prefab/Node.x");
  a.LoadObject();
  Ticks(5);
  // Made at once from the template that the first load left in memory, so both objects exist
  // without more ticks.
  b.LoadObject();
  // Taken now because the wrappers let go of their pointers when destroyed. These show whether the
  // scene objects themselves live on.
  eng::ObjectRef<eng::GameObject> aObj(a.gameObject()), bObj(b.gameObject());

  a.DestroyObject(eObjectDestroyType::Memory);
  // A frame is run before looking, so that a destruction put off to the end of the frame would
  // show.
  sim.RunFrames(1);
  EXPECT_TRUE(aObj);  // still in the scene, no longer referred to
  EXPECT_EQ(a.gameObject(), nullptr);
  EXPECT_TRUE(a.IsDeleted());

  long reads = eng::AsyncFileReader::ReadsStarted();
  // Destroys this object and also drops the shared template, so the next request for the path
  // costs one more read, which the count at the end confirms.
  b.DestroyObject(eObjectDestroyType::UnloadAll);
  sim.RunFrames(1);
  EXPECT_FALSE(bObj);
  EXPECT_TRUE(aObj);  // other copies stay
  EXPECT_FALSE(LoadHelper::InMemory("resources/prefab/Node.x"));
  CGameObject c("resources/prefab/Node.x");
  c.LoadObject();
  EXPECT_EQ(c.gameObject(), nullptr);  // read again, not answered from memory
  Ticks(5);
  EXPECT_NE(c.gameObject(), nullptr);
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - reads, 1);
}

TEST_F(LoadableObjectTest, MissingTemplateCallsBackWithFalseAndDestroyedWhileLoadingMakesNothing) {
  CGameObject missing("resources/prefab/None.x");
  std::vector<std::any> got;
  bool called = false;
  missing.SetCallBack([&](eng::GameObject* go, const std::vector<std::any>& args) {
    // Records that the object was null, not merely that the callback ran.
    called = go == nullptr;
    got = args;
  });
  missing.LoadObject();
  Ticks(12);
  EXPECT_TRUE(called);
  // Asserted first so that the index below is valid; any_cast throws if the value is not a bool.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(std::any_cast<bool>(got[0]));

  // Compared with the count afterwards, since the scene may already have roots of its own.
  size_t roots = eng::World::ActiveScene().rootCount();
  {
    // Two ways to go early: destroyed and then freed, and freed without DestroyObject. In both,
    // the arriving template must neither touch the freed wrapper nor leave a copy in the scene.
    auto early = std::make_unique<CGameObject>("resources/prefab/Node.x");
    early->LoadObject();
    early->DestroyObject(eObjectDestroyType::Normal);
    auto deleted = std::make_unique<CGameObject>("resources/prefab/Node.x");
    deleted->LoadObject();
  }  // both go before their template arrives
  Ticks(5);
  EXPECT_EQ(eng::World::ActiveScene().rootCount(), roots);
}

TEST_F(LoadableObjectTest, PoolsNeverHandOutLoadingOrVisibleObjects) {
  PoolManager<CGameObject> pool;
  auto loading = std::make_shared<CGameObject>("resources/prefab/Node.x");
  loading->LoadObject();
  // The pool accepts an object that is still loading but holds it back until it is both loaded and
  // hidden.
  pool.Add("n", loading);
  EXPECT_EQ(pool.GetNotActive("n"), nullptr);  // still loading
  Ticks(5);
  EXPECT_EQ(pool.GetNotActive("n"), nullptr);  // visible
  // Hiding makes the object available: the next GetNotActive returns this same one.
  pool.HideAll();
  EXPECT_EQ(pool.GetNotActive("n"), loading);
  EXPECT_EQ(pool.GetNotActive("other"), nullptr);

  std::shared_ptr<CGameObject> fromSpawner;
  eng::DisposableGroup g;
  CGameObjectSpawner::GetCache("resources/prefab/Node.x")
      .Subscribe([&](const std::shared_ptr<CGameObject>& o) { fromSpawner = o; }, g);
  ASSERT_TRUE(fromSpawner);  // template in memory: delivered at once
  // Hiding the object frees it for reuse. The next GetCache for the path delivers the same one and
  // makes it visible again.
  fromSpawner->SetActive(false);
  std::shared_ptr<CGameObject> again;
  CGameObjectSpawner::GetCache("resources/prefab/Node.x")
      .Subscribe([&](const std::shared_ptr<CGameObject>& o) { again = o; }, g);
  EXPECT_EQ(again, fromSpawner);
  EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(LoadableObjectTest, ElementTemplatesByName) {
  CGameDynamicElementManager m;
  m.Init();
  Ticks(6);
  ASSERT_TRUE(m.Has("Component_Block_UI"));
  eng::GameObject* item = m.GetPrefabInstance("Component_Block_UI");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name(), "Component_Block_UI");
  // An unknown name gives a fresh object without children, so a null check cannot reveal a missing
  // template; Has can. A copy of the test template would have the child "inner".
  eng::GameObject* unknown = m.GetPrefabInstance("Component_Nothing");
  ASSERT_NE(unknown, nullptr);  // an empty object stands in
  EXPECT_EQ(unknown->transform()->childCount(), 0);
}

}  // namespace
