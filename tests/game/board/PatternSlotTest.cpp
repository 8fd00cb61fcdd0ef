// The route collection's pictures on course 12's real node layout (a flat 3 × 3 grid): which spheres and
// rods carry the route colour, where the apple stands, the miniature's placement, and the pages of nine.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasMeshGroup.h"
#include "game/board/CPatternManager.h"
#include "game/board/CPatternSlot.h"
#include "game/data/CSVNodesOfStage.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;

namespace {

// Course 12's node table as shipped: ids 1 to 9 row by row, x across, z back; each node lists its left
// and front neighbours.
const char* kCourse12 =
    "id\teType\tvPosition\tConnectedNodes\n"
    "1\t0\t0~0~0\t0\n"
    "2\t0\t1~0~0\t1\n"
    "3\t0\t2~0~0\t2\n"
    "4\t0\t0~0~1\t1\n"
    "5\t0\t1~0~1\t4~2\n"
    "6\t0\t2~0~1\t5~3\n"
    "7\t0\t0~0~2\t4\n"
    "8\t0\t1~0~2\t7~5\n"
    "9\t0\t2~0~2\t8~6\n";

// Alpha counts like the other channels, so two colours that differ only in alpha are not the same.
// Each channel may be off by less than 1e-4.
bool SameColor(const eng::Color& a, const eng::Color& b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}

// Neither the reference nor its material is checked, so the renderer passed in must have a
// material.
eng::Color ColorOf(const eng::ObjectRef<eng::MeshRenderer>& r) {
  return r->sharedMaterial()->GetColor("_Color");
}

// Counts the objects named "Apple" in the tree, t itself included. It never looks at the active
// flag, so an apple left behind but switched off still adds to the count and fails the tests that
// expect exactly one.
int ApplesUnder(eng::Transform* t) {
  int n = t->gameObject()->name() == "Apple" ? 1 : 0;
  for (int i = 0; i < t->childCount(); ++i) n += ApplesUnder(t->GetChild(i));
  return n;
}

// The node table and the engine are global state shared by the tests, so each test loads its own
// table, gets a new slot root and clears both again at the end.
class PatternSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mtest::ResetEngine();
    CSV::CSVNodesOfStage::InitDataMap(kCourse12);
    root = eng::GameObject::Create("(Image)Slot1");
  }
  void TearDown() override {
    CSV::CSVNodesOfStage::ResetDataMap();
    mtest::ResetEngine();
  }
  eng::GameObject* root = nullptr;
};

// One route and what it should light up. The path is in walking order. A rod's key is the node
// that lists the link, then the neighbour it lists, so the rod between 5 and 2 is "5_2" whichever
// way the route runs.
struct RouteCase {
  const char* name;
  std::vector<uint32_t> path;
  std::vector<uint32_t> blueNodes;
  std::vector<std::string> blueRods;
};

}  // namespace

TEST_F(PatternSlotTest, TheMiniatureIsTheCoursesGraphScaledTurnedAndCentredOnTheSlot) {
  // Stage 2 gives the scale of 2200 and the turn of (-30, 60, 0) that are checked below.
  CPatternSlot slot(root, 2);
  eng::GameObject* scale = slot.ObjectScale();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->transform()->parent(), root->transform());
  EXPECT_NE(scale->GetComponent<eng::ui::CanvasMeshGroup>(), nullptr) << "the canvas must draw it";
  EXPECT_EQ(scale->transform()->localScale(), eng::Vec3(2200.0f));
  EXPECT_EQ(scale->transform()->localPosition(), eng::Vec3(0, 0, -200));
  const eng::Vec3 e = eng::math::ToEuler(scale->transform()->localRotation());
  // Euler angles read back from a quaternion come out here as 0 to 360, so the turn of -30 about x
  // shows as 330.
  EXPECT_NEAR(e.x, 330.0f, 1e-3f);
  EXPECT_NEAR(e.y, 60.0f, 1e-3f);
  EXPECT_FALSE(scale->activeSelf()) << "hidden until a route is shown";
  // Nine spheres, one rod per link (12 on a 3 × 3 grid), centred: the mean node is (0.05, 0, 0.05).
  EXPECT_EQ(slot.DictNodes().size(), 9u);
  // Adding up the neighbours in the table row by row gives 0+1+1, 1+2+2 and 1+2+2, which is 12.
  // The "0" listed by node 1 stands for no neighbour and makes no rod.
  EXPECT_EQ(slot.ListLineRender().size(), 12u);
  const eng::Vec3 centre = slot.Object()->transform()->localPosition();
  EXPECT_NEAR(centre.x, -0.05f, 1e-6f);
  EXPECT_NEAR(centre.z, -0.05f, 1e-6f);
  // A rod sits between its nodes, its length axis from the other node to the listing one.
  eng::Transform* rod = slot.ListLineRender().at("5_2")->transform();
  // One grid step is 0.05. Node 5 is at (1, 0, 1) and node 2 at (1, 0, 0), so the middle is (1, 0,
  // 0.5) in steps, or (0.05, 0, 0.025).
  EXPECT_NEAR(rod->localPosition().x, 0.05f, 1e-6f);
  EXPECT_NEAR(rod->localPosition().z, 0.025f, 1e-6f);
  // A rod's length runs along its local y. Node 5 lies one step further along z than node 2, so
  // the turned y axis must point to +z.
  const eng::Vec3 axis = rod->localRotation() * eng::Vec3(0, 1, 0);
  EXPECT_NEAR(axis.z, 1.0f, 1e-5f);
  EXPECT_EQ(rod->localScale(), CPatternSlot::kLineScale);
  for (auto& [id, r] : slot.DictNodes()) {
    EXPECT_TRUE(r->drawnByCanvas());
    EXPECT_FALSE(r->receiveShadows());
    EXPECT_EQ(r->gameObject()->name(), "Node_" + std::to_string(id));
  }
}

TEST_F(PatternSlotTest, TheRouteIsBlueTheRestPaleAndTheAppleStandsOnTheLastNode) {
  const RouteCase cases[] = {
      // Every link of this route is listed at its later node.
      {"forward", {1, 2, 5, 8, 9}, {1, 2, 5, 8, 9}, {"2_1", "5_2", "8_5", "9_8"}},
      // Run the other way: each link is found under the reverse key.
      {"reverse", {9, 8, 5, 2, 1}, {9, 8, 5, 2, 1}, {"2_1", "5_2", "8_5", "9_8"}},
      {"turning", {7, 4, 5, 6, 3}, {7, 4, 5, 6, 3}, {"7_4", "5_4", "6_5", "6_3"}},
  };
  // One slot serves all the cases, so each SetPattern must also undo the route before it: blue
  // nodes and rods go pale again, the large first node shrinks and the old apple goes.
  CPatternSlot slot(root, 1);
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern p;
    p.Path = c.path;
    slot.SetPattern(&p);
    EXPECT_TRUE(slot.ObjectScale()->activeSelf());
    for (auto& [id, r] : slot.DictNodes()) {
      const bool blue = std::count(c.blueNodes.begin(), c.blueNodes.end(), id) > 0;
      EXPECT_TRUE(SameColor(ColorOf(r), blue ? CPatternSlot::m_PathColor : CPatternSlot::m_DefaultColor))
          << id;
      // The first node of the route is half as large again as the others. After "forward" the
      // large node is 1; in "reverse" it is 9, and node 1 must be back at 0.01.
      const float size = id == c.path.front() ? 0.015f : 0.01f;
      EXPECT_FLOAT_EQ(r->transform()->localScale().x, size) << id;
    }
    for (auto& [key, r] : slot.ListLineRender()) {
      // The "turning" route mixes both directions: 7 to 4 is found as "7_4", but 4 to 5 only under
      // the reverse key "5_4".
      const bool blue = std::count(c.blueRods.begin(), c.blueRods.end(), key) > 0;
      EXPECT_TRUE(SameColor(ColorOf(r), blue ? CPatternSlot::m_PathColor : CPatternSlot::m_DefaultColor))
          << key;
    }
    eng::GameObject* apple = slot.Apple();
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->transform()->parent(), slot.DictNodes().at(c.path.back())->transform());
    EXPECT_EQ(ApplesUnder(slot.ObjectScale()->transform()), 1) << "one apple, on the last node only";
    // The offset is taken in world space, because the apple's local position is subject to the
    // miniature's scale and turn.
    const eng::Vec3 offset =
        apple->transform()->position() - slot.DictNodes().at(c.path.back())->transform()->position();
    EXPECT_NEAR(offset.z, -0.1f, 1e-4f) << "a little in front of its node, toward the viewer";
    // The apple hangs under a node of a miniature turned by -90 degrees about x, so its own
    // rotation has to cancel that for it to face the viewer upright.
    EXPECT_NEAR(eng::math::Angle(apple->transform()->rotation(), eng::math::Identity()), 0.0f, 1e-3f);
    auto* sprite = apple->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingOrder(), 2);
  }
  // A null pattern is a valid call: it empties the slot by hiding the miniature.
  slot.SetPattern(nullptr);
  EXPECT_FALSE(slot.ObjectScale()->activeSelf());
}

TEST_F(PatternSlotTest, PagesOfNineShowTheirRoutesAndHideTheRestWithOneAppleEach) {
  CPatternManager manager;
  manager.InitStage(1);
  std::vector<eng::GameObject*> roots;
  // Slots are made in the order of the roots, so slot k sits under roots[k]. The apple counts
  // below rely on that.
  for (int i = 0; i < 9; ++i) {
    roots.push_back(eng::GameObject::Create("(Image)Slot" + std::to_string(i + 1)));
    manager.Create(roots.back());
  }
  std::vector<Pattern> routes(10);
  // Routes at even indexes end on 5 and those at odd ones on 9, so a slot that shows its
  // neighbour's route is caught. Index 9 gets a route of another length, as it is the only one on
  // page 2.
  for (size_t i = 0; i < routes.size(); ++i) routes[i].Path = {1, 2, 3, 6, i % 2 ? 9u : 5u};
  routes[9].Path = {7, 8, 9};
  manager.SetPatterns(routes);
  EXPECT_EQ(manager.PageIndex(), 1);
  // Going back and forth twice makes slot 0 change its route and the other slots hide and show
  // again, which would reveal apples piling up.
  for (int round = 0; round < 2; ++round) {
    manager.SetPage(2);
    ASSERT_NE(manager.Slots()[0]->pattern(), nullptr);
    // Page 2 starts at index (2 - 1) * 9 = 9, so its first slot shows the tenth route and the
    // other eight have none.
    EXPECT_EQ(manager.Slots()[0]->pattern()->Path, routes[9].Path);
    EXPECT_EQ(ApplesUnder(roots[0]->transform()), 1);
    for (size_t k = 1; k < 9; ++k) EXPECT_FALSE(manager.Slots()[k]->ObjectScale()->activeSelf()) << k;
    manager.SetPage(1);
    for (size_t k = 0; k < 9; ++k) {
      EXPECT_TRUE(manager.Slots()[k]->ObjectScale()->activeSelf()) << k;
      EXPECT_EQ(manager.Slots()[k]->pattern()->Path, routes[k].Path) << k;
      EXPECT_EQ(ApplesUnder(roots[k]->transform()), 1) << k;
    }
  }
  // Nothing found yet: page 1 with every miniature hidden.
  manager.SetPatterns({});
  for (size_t k = 0; k < 9; ++k) EXPECT_FALSE(manager.Slots()[k]->ObjectScale()->activeSelf()) << k;
}

TEST(PatternPages, PageCountIsAtLeastOneAndNineRoutesAPage) {
  // The pairs sit on both sides of each step: 9 routes still fit on one page and the tenth opens a
  // second, 18 fit on two and the nineteenth opens a third. No routes still give one page.
  const std::pair<size_t, int> cases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}, {45, 5}};
  for (auto [routes, pages] : cases) EXPECT_EQ(CPatternManager::PageCount(routes), pages) << routes;
}

TEST(PatternPages, ScaleAndAngleByStage) {
  // The index is the stage number. Stage 0 is no real entry and gives 0.
  const float scales[] = {0, 1500, 2200, 1800, 1500, 1500, 1000};
  for (uint32_t s = 0; s <= 6; ++s) EXPECT_EQ(CPatternSlot::StageScale(s), scales[s]) << s;
  // A stage past the end of the table gives 0 as well.
  EXPECT_EQ(CPatternSlot::StageScale(7), 0.0f);
  EXPECT_EQ(CPatternSlot::Rotate(1), eng::Vec3(-90, 0, 0)) << "a flat board seen from above";
  EXPECT_EQ(CPatternSlot::Rotate(2), eng::Vec3(-30, 60, 0));
  for (uint32_t s = 3; s <= 6; ++s) EXPECT_EQ(CPatternSlot::Rotate(s), eng::Vec3(-18, -34, 14)) << s;
}
