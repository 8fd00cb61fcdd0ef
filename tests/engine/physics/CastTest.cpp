// Ray and line casts: layer masks, nearest hit, limits, colliders following their objects, and the
// colliders that must never be hit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

constexpr int kWallLayer = 9;
constexpr int kPickLayer = 10;

// Each shape, with centre offsets and scale, must be met where it really is.
struct ShapeCase {
  const char* name;
  std::function<void(GameObject*)> add;
  Vec3 scale;
  float expected;  // distance along +z from (0, 0, 0) to a shape whose object stands at (0, 0, 10)
};

std::shared_ptr<CollisionMesh> Quad() {
  // A 2 × 2 square facing -z at the object's origin (two triangles).
  auto m = std::make_shared<CollisionMesh>();
  m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m->indices = {0, 1, 2, 0, 2, 3, 0, 1, 99};  // the last triangle names a missing vertex and is dropped
  return m;
}

std::shared_ptr<CollisionMesh> Cube() {
  auto m = std::make_shared<CollisionMesh>();
  for (int i = 0; i < 8; ++i)
    m->vertices.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
  m->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7};  // only the hull matters for the convex form
  return m;
}

class CastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layers::SetName(kWallLayer, "TestWall");
    Layers::SetName(kPickLayer, "TestPick");
  }
  void TearDown() override { PhysicsWorld::Shutdown(); }

  // A unit box at `pos` on `layer`.
  GameObject* Box(const char* name, Vec3 pos, int layer = 0, Vec3 size = Vec3(1.0f)) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->SetLayer(layer);
    g->AddComponent<BoxCollider>(size);
    return g;
  }
  static GameObject* HitObject(const std::optional<RaycastHit>& h) { return h ? h->gameObject : nullptr; }

  mtest::Sim sim;
};

TEST_F(CastTest, LineCastSeesOnlyTheLayersOfItsMask) {
  GameObject* wall = Box("wall", {0, 0, 5}, kWallLayer);
  const Vec3 from(0, 0, 0), to(0, 0, 10);
  EXPECT_FALSE(PhysicsWorld::Linecast(from, to, Layers::GetMask({"Default"})));
  EXPECT_FALSE(PhysicsWorld::Linecast(from, to, Layers::GetMask({"TestPick"})));
  auto hit = PhysicsWorld::Linecast(from, to, Layers::GetMask({"TestWall"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, wall);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

  // The layer is read at the time of the cast: moving the wall to Default changes the answer at once.
  wall->SetLayer(0);
  EXPECT_TRUE(PhysicsWorld::Linecast(from, to, Layers::GetMask({"Default"})));
  EXPECT_FALSE(PhysicsWorld::Linecast(from, to, Layers::GetMask({"TestWall"})));
}

TEST_F(CastTest, LineCastStopsAtItsEndPoint) {
  Box("wall", {0, 0, 5});
  EXPECT_FALSE(PhysicsWorld::Linecast({0, 0, 0}, {0, 0, 4.4f}));
  EXPECT_TRUE(PhysicsWorld::Linecast({0, 0, 0}, {0, 0, 4.6f}));
  EXPECT_FALSE(PhysicsWorld::Linecast({0, 0, 0}, {0, 0, 0}));  // a point sees nothing
}

TEST_F(CastTest, RayThroughTwoCollidersAnswersTheNearerOne) {
  // The far one is made first, so an answer in creation order would be wrong.
  Box("far", {0, 0, 8});
  GameObject* nearBox = Box("near", {0, 0, 3});
  auto hit = PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, nearBox);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  // From the other side the far box is the near one.
  auto back = PhysicsWorld::Raycast({0, 0, 20}, {0, 0, -1});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameObject->name(), "far");
}

TEST_F(CastTest, RayLengthIsLimitedOrUnlimited) {
  Box("distant", {0, 0, 5000});
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
  auto hit = PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 2});  // direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4999.5f, 0.05f);
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, -1}));  // behind the origin
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 0}));   // no direction
}

TEST_F(CastTest, MovedObjectTakesItsColliderAlong) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  child->transform()->SetLocalPosition({0, 0, 5});
  child->AddComponent<BoxCollider>();
  ASSERT_TRUE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}));

  child->transform()->SetLocalPosition({3, 0, 5});  // its own move
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(PhysicsWorld::Raycast({3, 0, 0}, {0, 0, 1}));

  root->transform()->SetPosition({-3, 0, 0});  // its parent's move, read only through the child
  EXPECT_FALSE(PhysicsWorld::Raycast({3, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}));
  root->transform()->SetPosition({-6, 0, 0});  // a second parent move before anything read it
  root->transform()->SetPosition({-9, 0, 0});
  auto hit = PhysicsWorld::Raycast({-6, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, child);

  // Turning and scaling the parent move and grow the collider too.
  root->transform()->SetPosition({0, 0, 0});
  root->transform()->SetEulerAngles({0, 90, 0});  // +z turns onto +x
  child->transform()->SetLocalPosition({0, 0, 5});
  EXPECT_TRUE(PhysicsWorld::Raycast({0, 0, -10}, {1, 0, 0}) == std::nullopt);
  auto side = PhysicsWorld::Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, 4.5f, 1e-4f);
  child->transform()->SetLocalScale({4, 4, 4});
  side = PhysicsWorld::Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, 3.0f, 1e-4f);
}

TEST_F(CastTest, DisabledInactiveAndDestroyedCollidersAreNeverHit) {
  GameObject* g = Box("box", {0, 0, 5});
  auto* col = g->GetComponent<BoxCollider>();
  const Vec3 o(0, 0, 0), d(0, 0, 1);
  ASSERT_TRUE(PhysicsWorld::Raycast(o, d));

  col->SetEnabled(false);
  EXPECT_FALSE(PhysicsWorld::Raycast(o, d));
  col->SetEnabled(true);
  EXPECT_TRUE(PhysicsWorld::Raycast(o, d));

  g->SetActive(false);
  EXPECT_FALSE(PhysicsWorld::Raycast(o, d));
  g->SetActive(true);
  ASSERT_TRUE(PhysicsWorld::Raycast(o, d));

  GameObject* parent = GameObject::Create("parent");
  g->transform()->SetParent(parent->transform());
  parent->SetActive(false);  // inactive through an ancestor
  EXPECT_FALSE(PhysicsWorld::Raycast(o, d));
  parent->SetActive(true);
  ASSERT_TRUE(PhysicsWorld::Raycast(o, d));

  // A template outside any scene is never part of the world.
  auto tmpl = GameObject::CreateDetached("template");
  tmpl->AddComponent<BoxCollider>();
  tmpl->transform()->SetPosition({0, 0, 2});
  auto hit = PhysicsWorld::Raycast(o, d);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, g);

  DestroyImmediate(parent);
  EXPECT_FALSE(PhysicsWorld::Raycast(o, d));
  EXPECT_EQ(PhysicsWorld::activeCount(), 0u);
}

TEST_F(CastTest, TriggersAreHitUnlessTheCastIgnoresThem) {
  GameObject* zone = Box("zone", {0, 0, 3});
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject* wall = Box("wall", {0, 0, 6});
  EXPECT_EQ(HitObject(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1})), zone);
  EXPECT_EQ(HitObject(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity,
                                            Layers::kEverything, QueryTriggers::Ignore)),
            wall);
}

TEST_F(CastTest, CastStartingInsideAColliderSeesOnlyWhatLiesBeyond) {
  GameObject* box = Box("around", {0, 0, 0}, 0, Vec3(2.0f));
  GameObject* ball = GameObject::Create("ball");
  ball->AddComponent<SphereCollider>(1.5f);
  ball->transform()->SetPosition({0, 0, 0.5f});
  GameObject* mesh = GameObject::Create("hull");
  mesh->AddComponent<MeshCollider>(Cube())->SetConvex(true);
  GameObject* beyond = Box("beyond", {0, 0, 5});
  auto hit = PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, beyond);
  // A line that starts outside meets the first surface it crosses.
  auto line = PhysicsWorld::Linecast({0, 0, -3}, {0, 0, 10});
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->distance, 2.0f, 1e-3f);
  (void)box;
}

TEST_F(CastTest, EachShapeIsMetAtItsSurface) {
  const ShapeCase cases[] = {
      {"box", [](GameObject* g) { g->AddComponent<BoxCollider>(Vec3(2, 2, 4)); }, {1, 1, 1}, 8.0f},
      {"box centre offset",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>(Vec3(2, 2, 2))->SetCenter({0, 0, -3});
       },
       {1, 1, 1},
       6.0f},
      {"box scaled centre",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->SetCenter({0, 0, -1});
       },
       {2, 2, 2},
       7.0f},
      {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>(1.5f); }, {1, 1, 1}, 8.5f},
      {"sphere takes the largest scale",
       [](GameObject* g) { g->AddComponent<SphereCollider>(1.0f); },
       {1, 3, 1},
       7.0f},
      {"capsule along z",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(4.0f);
         c->SetDirection(2);
       },
       {1, 1, 1},
       8.0f},
      {"capsule along y is met at its side",
       [](GameObject* g) { g->AddComponent<CapsuleCollider>(); },
       {1, 1, 1},
       9.5f},
      {"mesh quad", [](GameObject* g) { g->AddComponent<MeshCollider>(Quad()); }, {1, 1, 1}, 10.0f},
      {"convex mesh",
       [](GameObject* g) { g->AddComponent<MeshCollider>(Cube())->SetConvex(true); },
       {1, 1, 1.5f},
       8.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = GameObject::Create(c.name);
    g->transform()->SetPosition({0, 0, 10});
    g->transform()->SetLocalScale(c.scale);
    c.add(g);
    auto hit = PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, g);
    EXPECT_NEAR(hit->distance, c.expected, 2e-3f);
    DestroyImmediate(g);
  }
}

TEST_F(CastTest, EmptyMeshAndShapeChangesAreHandled) {
  GameObject* g = GameObject::Create("mesh");
  g->transform()->SetPosition({0, 0, 10});
  auto* mc = g->AddComponent<MeshCollider>();
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}));  // no mesh: nothing to hit, nothing broken
  mc->SetSharedMesh(Quad());
  EXPECT_TRUE(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}));

  GameObject* b = Box("box", {5, 0, 10});
  auto* box = b->GetComponent<BoxCollider>();
  EXPECT_FALSE(PhysicsWorld::Raycast({3, 0, 0}, {0, 0, 1}));
  box->SetSize({6, 1, 1});  // grows over x = 3
  EXPECT_TRUE(PhysicsWorld::Raycast({3, 0, 0}, {0, 0, 1}));
}

TEST_F(CastTest, InstantiatedCopyCarriesItsOwnCollider) {
  auto tmpl = GameObject::CreateDetached("template");
  auto* c = tmpl->AddComponent<BoxCollider>(Vec3(1, 1, 2));
  c->SetTrigger(true);
  c->SetCenter({0, 1, 0});
  tmpl->SetLayer(kPickLayer);

  GameObject* a = Instantiate(*tmpl, Vec3(0, -1, 5), math::Identity());
  GameObject* b = Instantiate(*tmpl, Vec3(4, -1, 5), math::Identity());
  auto* ca = a->GetComponent<BoxCollider>();
  ASSERT_NE(ca, nullptr);
  EXPECT_NE(ca, c);
  EXPECT_TRUE(ca->isTrigger());
  EXPECT_EQ(ca->size(), Vec3(1, 1, 2));
  const uint32_t pick = Layers::GetMask({"TestPick"});
  EXPECT_EQ(HitObject(PhysicsWorld::Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, pick)), a);
  EXPECT_EQ(HitObject(PhysicsWorld::Raycast({4, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, pick)), b);
  EXPECT_NEAR(PhysicsWorld::Raycast({4, 0, 0}, {0, 0, 1})->distance, 4.0f, 1e-4f);
}

}  // namespace

// A tube piece's walls: four thin boxes round an open axis, 0.011 to 0.014 from its centre. A segment along
// the axis into the centre passes between them, and one through a wall meets that wall's face, however the
// piece is turned. Bullet's approximate convex test met a wall on the axis at about one turn in twenty.
TEST_F(CastTest, ThinWallsBesideASegmentAreMetOnlyWhereTheyStand) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  int falseHits = 0, missedWalls = 0;
  for (int turn = 0; turn < 2000; ++turn) {
    GameObject* piece = GameObject::Create("piece");
    piece->transform()->SetPosition({0.1f, -0.05f, 0.2f});
    piece->transform()->SetRotation(math::Euler(angle(random), angle(random), angle(random)));
    for (int side = 0; side < 4; ++side) {
      const int axis = side / 2;  // walls across x and across y; z is the tube's open axis
      Vec3 centre(0.0f), size(0.022f);
      centre[axis] = side % 2 ? -0.0125f : 0.0125f;
      size[axis] = 0.003f;
      piece->AddComponent<BoxCollider>(size)->SetCenter(centre);
    }
    const Transform* t = piece->transform();
    if (PhysicsWorld::Linecast(t->TransformPoint({0, 0, -0.05f}), t->TransformPoint({0, 0, 0}))) ++falseHits;
    auto wall = PhysicsWorld::Linecast(t->TransformPoint({0.05f, 0, 0}), t->TransformPoint({0, 0, 0}));
    if (!wall || std::fabs(wall->distance - 0.036f) > 1e-4f ||
        glm::dot(wall->normal, t->TransformDirection({1, 0, 0})) < 0.999f)
      ++missedWalls;
    DestroyImmediate(piece);
  }
  EXPECT_EQ(falseHits, 0) << "of 2000 turns, a wall was met on the open axis";
  EXPECT_EQ(missedWalls, 0) << "of 2000 turns, the wall across the segment was not met at its face";
}
