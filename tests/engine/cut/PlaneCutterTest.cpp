// The cutting plane in a running scene: a touching breakable becomes two drifting halves, the plane goes
// after its first cut or 0.1 s, a touch that misses the mesh changes nothing, and four planes one fixed
// step apart cut a piece into eight wedges.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/cut/Breakable.h"
#include "engine/cut/FragmentDrift.h"
#include "engine/cut/PlaneCutter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/time/Application.h"
#include "engine/time/Routine.h"
#include "tests/engine/cut/MeshMeasure.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using namespace eng::cut;

namespace {

// Reads the cutter's count at every fixed step, as the cutter is gone by the end of the frame.
class CutCounter : public Behaviour {
 public:
  void FixedUpdate() override {
    if (auto* c = gameObject()->GetComponent<PlaneCutter>()) *cuts = c->cuts();
  }
  int* cuts = nullptr;
};

class PlaneCutterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.loop().SetPhysicsStage([] { PhysicsWorld::Step(); });
  }
  void TearDown() override { PhysicsWorld::Shutdown(); }

  // A breakable unit cube under a holder, as the pieces of a breakable template are.
  GameObject* Piece(Vec3 pos, float colliderSize = 1.0f) {
    holder = GameObject::Create("Holder");
    GameObject* g = GameObject::Create("Piece", holder->transform());
    g->transform()->SetPosition(pos);
    g->AddComponent<MeshFilter>(Primitives::Cube(1.0f));
    material = std::make_shared<Material>();
    material->SetColor(Color{0.8f, 0.6f, 0.2f, 1});
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    g->AddComponent<BoxCollider>(Vec3(colliderSize));
    g->AddComponent<Breakable>();
    return g;
  }
  std::vector<GameObject*> Parts() const {
    std::vector<GameObject*> out;
    for (auto& c : holder->children())
      if (c->activeSelf() && !c->IsDestroyRequested()) out.push_back(c.get());
    return out;
  }
  double WorldVolume() const {
    double v = 0;
    for (GameObject* g : Parts())
      v +=
          cuttest::Volume(*g->GetComponent<MeshFilter>()->sharedMesh(), g->transform()->localToWorldMatrix());
    return v;
  }
  static Vec3 MeshCentre(GameObject* g) {
    return g->transform()->TransformPoint(g->GetComponent<MeshFilter>()->sharedMesh()->bounds().center);
  }

  mtest::Sim sim;
  GameObject* holder = nullptr;
  std::shared_ptr<Material> material;
};

TEST_F(PlaneCutterTest, ATouchingBreakableBecomesTwoHalvesThatDriftApart) {
  Application::SetTargetFrameRate(50);  // one fixed step per frame
  GameObject* piece = Piece({2, 0, 0});
  ObjectRef<GameObject> pieceRef(piece);
  auto cap = std::make_shared<Material>();
  PlaneCutter* cutter = PlaneCutter::Spawn("CutPlane", {2.1f, 0, 0}, {1, 0, 0});
  cutter->capMaterial = cap;
  ObjectRef<GameObject> plane(cutter->gameObject());

  sim.RunFrames(1);
  EXPECT_FALSE(pieceRef) << "the cut piece is destroyed at the end of the frame";
  EXPECT_FALSE(plane) << "the plane goes after its first cut";
  std::vector<GameObject*> parts = Parts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_NEAR(WorldVolume(), 1.0, 1e-5);
  for (GameObject* g : parts) {
    EXPECT_EQ(g->transform()->parent(), holder->transform());
    EXPECT_NE(g->GetComponent<Breakable>(), nullptr) << "a half can be cut again";
    EXPECT_NE(g->GetComponent<BoxCollider>(), nullptr);
    const auto& mats = g->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0], material);
    EXPECT_EQ(mats[1], cap);
  }
  GameObject* above = parts[0]->name() == "Piece (above)" ? parts[0] : parts[1];
  GameObject* below = above == parts[0] ? parts[1] : parts[0];
  EXPECT_EQ(above->name(), "Piece (above)");
  EXPECT_EQ(below->name(), "Piece (below)");

  // They move apart along the plane's normal, ease out and come to rest: each a quarter of the piece's
  // size (1) away from where it was cut, turning about its own middle, which therefore moves only along x.
  // (Where their middles were when cut: the plane at x = 2.1 splits the cube over x 1.5 to 2.5.)
  const Vec3 aboveStart(2.3f, 0, 0), belowStart(1.8f, 0, 0);
  const Quat turnStart = math::Identity();
  sim.RunSeconds(3.0);
  EXPECT_NEAR(MeshCentre(above).x - aboveStart.x, 0.25f, 0.002f);
  EXPECT_NEAR(MeshCentre(below).x - belowStart.x, -0.25f, 0.002f);
  EXPECT_NEAR(MeshCentre(above).y, aboveStart.y, 1e-4f);
  EXPECT_NEAR(math::Angle(turnStart, above->transform()->rotation()), 30.0f, 0.5f);
  EXPECT_FALSE(above->GetComponent<FragmentDrift>()->moving());
  EXPECT_NEAR(WorldVolume(), 1.0, 1e-4) << "drifting does not change the halves";
}

TEST_F(PlaneCutterTest, APlaneThatTouchesOnlyTheColliderLeavesTheMeshAloneAndGoesAfterATenthOfASecond) {
  Application::SetTargetFrameRate(50);
  // The collider is larger than the mesh: the plane at x = 0.8 touches the box but misses the cube.
  GameObject* piece = Piece({0, 0, 0}, 2.0f);
  ObjectRef<GameObject> pieceRef(piece);
  auto mesh = piece->GetComponent<MeshFilter>()->sharedMesh();
  PlaneCutter* cutter = PlaneCutter::Spawn("CutPlane", {0.8f, 0, 0}, {1, 0, 0});
  ObjectRef<GameObject> plane(cutter->gameObject());

  sim.RunFrames(4);  // 0.08 s
  EXPECT_TRUE(plane);
  EXPECT_EQ(cutter->cuts(), 0);
  sim.RunFrames(1);  // 0.1 s
  EXPECT_FALSE(plane);
  ASSERT_TRUE(pieceRef);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_EQ(piece->GetComponent<MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(Parts().size(), 1u);
}

TEST_F(PlaneCutterTest, ThePlaneCutsOnlyInItsFirstStepEvenWhenTheHalvesStillTouchIt) {
  // 30 frames a second: some frames hold two fixed steps, so the plane is still there for a second step
  // in which the new halves (which lie against it) would touch it.
  // Halves that do not drift lie against the plane in the next step.
  Breakable* still = Piece({0, 0, 0})->GetComponent<Breakable>();
  still->spread = 0;
  still->spin = 0;
  GameObject* other = GameObject::Create("Other", holder->transform());
  other->transform()->SetPosition({0, 0, 3});
  other->AddComponent<MeshFilter>(Primitives::Cube(1.0f));
  other->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  other->AddComponent<BoxCollider>(Vec3(1.0f));
  other->AddComponent<Breakable>(*still);
  sim.RunFrames(1);  // the first frame holds one step, the second two (at 0.04 s and 0.06 s)
  ASSERT_NEAR(Time::fixedTime(), 0.02, 1e-6);
  // A plane wide enough to touch both pieces in the same step: both are cut, then it goes.
  PlaneCutter* cutter = PlaneCutter::Spawn("CutPlane", {0.2f, 0, 0}, {1, 0, 0});
  ObjectRef<GameObject> plane(cutter->gameObject());
  int cuts = 0;
  cutter->gameObject()->AddComponent<CutCounter>()->cuts = &cuts;
  sim.RunFrames(1);
  ASSERT_NEAR(Time::fixedTime(), 0.06, 1e-6);
  EXPECT_EQ(cuts, 2);
  sim.RunFrames(5);
  EXPECT_FALSE(plane);
  EXPECT_EQ(Parts().size(), 4u);
  EXPECT_NEAR(WorldVolume(), 2.0, 1e-5);
}

// Spawns the four planes of a burst through the z axis at 0°, 45°, 90° and 135°, one per fixed step.
class Burst : public Behaviour {
 public:
  void Start() override { StartRoutine(this, Run()); }
  Routine Run() {
    for (int i = 0; i < 4; ++i) {
      const float a = 45.0f * float(i) * math::kDeg2Rad;
      const Vec3 d = glm::normalize(Vec3(std::sin(a), std::cos(a), 0));
      // The plane contains d and the forward axis: its normal is forward × d.
      PlaneCutter::Spawn("CutPlane", centre, glm::cross(math::kForward, d));
      co_await WaitFixed{};
    }
  }
  Vec3 centre{0.0f};
};

TEST_F(PlaneCutterTest, FourPlanesThroughOneAxisCutAPieceIntoEightWedges) {
  Piece({0, 0, 0});
  GameObject* driver = GameObject::Create("Burst");
  driver->AddComponent<Burst>();
  sim.RunSeconds(0.5);
  EXPECT_EQ(Parts().size(), 8u);
  EXPECT_NEAR(WorldVolume(), 1.0, 1e-4);
  for (GameObject* g : Parts()) {
    const auto mesh = g->GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_EQ(cuttest::CheckClosed(*mesh).unmatched, 0) << g->name();
  }
}

TEST(BreakableTemplate, TheComponentHookReadsItsFieldsAndIgnoresOtherTypes) {
  mtest::Sim sim;
  GameObject* g = GameObject::Create("Part");
  EXPECT_FALSE(Breakable::AddFromTemplate(*g, {{"type", "Spinner"}}));
  EXPECT_EQ(g->GetComponent<Breakable>(), nullptr);
  LogCapture log;
  ASSERT_TRUE(Breakable::AddFromTemplate(
      *g,
      {{"type", "Breakable"}, {"spread", 0.5}, {"spin", 90}, {"capColor", "5A4636"}, {"settle", "fast"}}));
  const Breakable* b = g->GetComponent<Breakable>();
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->spread, 0.5f);
  EXPECT_FLOAT_EQ(b->spin, 90.0f);
  EXPECT_FLOAT_EQ(b->settle, 4.0f) << "a wrong value keeps the default";
  ASSERT_TRUE(b->capColor);
  EXPECT_NEAR(b->capColor->r, 0x5A / 255.0f, 1e-6f);
  EXPECT_NEAR(b->capColor->b, 0x36 / 255.0f, 1e-6f);
  EXPECT_EQ(log.Count("\"settle\" must be a number"), 1);
}

}  // namespace
