// Picking the object under a screen point through the main camera.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/util/UtilityRaycast.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using mossgrove::UtilityRaycast;

namespace {

class UtilityRaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    Layers::SetName(8, "Piece");
    Layers::SetName(9, "Node");
  }
  void TearDown() override { PhysicsWorld::Shutdown(); }

  static GameObject* Block(const char* name, Vec3 pos, const char* layer) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->SetLayer(Layers::NameToLayer(layer));
    g->AddComponent<BoxCollider>();
    return g;
  }
  static Camera* MainCamera(Vec3 pos, Vec3 euler) {
    GameObject* g = GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    return g->AddComponent<Camera>();
  }
  static Vec3 Centre() { return Vec3(Screen::width() / 2.0f, Screen::height() / 2.0f, 0); }

  mtest::Sim sim;
};

TEST_F(UtilityRaycastTest, NoMainCameraPicksNothing) {
  Block("piece", {0, 0, 0}, "Piece");
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), Layers::GetMask({"Piece"})), nullptr);
  // A camera without the tag is not the main camera.
  Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
  cam->gameObject()->SetTag("Untagged");
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), Layers::GetMask({"Piece"})), nullptr);
}

TEST_F(UtilityRaycastTest, PicksTheNearestObjectOnTheMaskUnderThePoint) {
  MainCamera({0, 0, -10}, {0, 0, 0});
  GameObject* node = Block("node", {0, 0, 0}, "Node");
  GameObject* piece = Block("piece", {0, 0, 3}, "Piece");  // behind the node
  GameObject* right = Block("right", {3, 0, 0}, "Piece");
  const uint32_t pieces = Layers::GetMask({"Piece"});
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), pieces), piece);  // the node is not on the mask
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), Layers::GetMask({"Piece", "Node"})), node);
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), Layers::GetMask({"Node"})), node);

  // +x is to the right on screen: a point right of the centre, where the right block's middle is seen.
  Camera* cam = Camera::main();
  Vec3 seen = cam->WorldToScreenPoint(right->transform()->position());
  EXPECT_GT(seen.x, Centre().x);
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Vec3(seen.x, seen.y, 0), pieces), right);
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Vec3(Centre().x - (seen.x - Centre().x), seen.y, 0), pieces),
            nullptr);
}

TEST_F(UtilityRaycastTest, BoardSeenFromAboveAtAnAngle) {
  // A camera above and behind the board, turned 60° down, as the board camera stands.
  MainCamera({0, 8.66f, -5}, {60, 0, 0});
  GameObject* piece = Block("piece", {0, 0, 0}, "Piece");
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), Layers::GetMask({"Piece"})), piece);
  piece->SetActive(false);
  EXPECT_EQ(UtilityRaycast::GetRayCastObject(Centre(), Layers::GetMask({"Piece"})), nullptr);
}

}  // namespace
