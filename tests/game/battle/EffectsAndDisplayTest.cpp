// The star effect's pool, the explosion's four cutting planes, and the plain display mode: the board hung
// under the display object's game root and placed 0.25 in front of the game camera, which becomes the main
// camera while the display object's own camera is switched off, and leaving twice being harmless.
#include <gtest/gtest.h>

#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/cut/PlaneCutter.h"
#include "game/battle/CEffectController.h"
#include "game/battle/CEffectEntity.h"
#include "game/battle/CGameController.h"
#include "game/battle/CTunnelExplosionController.h"
#include "game/board/CMapController.h"
#include "game/camera/CARBaseState.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CPlayerData.h"
#include "tests/game/battle/BattleWorld.h"

using namespace mossgrove;
using eng::Vec3;

namespace {

class EffectsAndDisplay : public ::testing::Test {
 protected:
  battletest::BattleWorld b;
};

TEST_F(EffectsAndDisplay, TwoStarsWithinFiveSecondsUseTwoCopiesThatWaitForReuseAfterwards) {
  auto* effects = CControllerContainer::Get<CEffectController>();
  effects->LoadObjects();
  CEffectEntity* stars = effects->GetEffect("FX_Stars");
  ASSERT_NE(stars, nullptr);
  ASSERT_TRUE(b.world.TickUntil([&] { return stars->IsLoaded(); }));
  EXPECT_FALSE(stars->gameObject()->activeSelf());  // the pattern itself is never seen
  effects->PlayEffect("FX_Stars", Vec3(1, 2, 3), 5.0f);
  b.Wait(2.0);
  effects->PlayEffect("FX_Stars", Vec3(0.0f), 5.0f);
  EXPECT_EQ(stars->ActiveCount(), 2u);
  EXPECT_EQ(stars->WaitingCount(), 0u);
  b.Wait(3.1);
  EXPECT_EQ(stars->ActiveCount(), 1u);  // the first went back after its 5 s
  b.Wait(2.0);
  EXPECT_EQ(stars->ActiveCount(), 0u);
  EXPECT_EQ(stars->WaitingCount(), 2u);
  eng::GameObject* again = stars->PlayEffect(Vec3(4, 5, 6));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_NEAR(again->transform()->position().z, 6.0f, 1e-6f);
  EXPECT_EQ(stars->WaitingCount(), 1u);                 // a waiting copy was taken, none made
  effects->PlayEffect("FX_Nothing", Vec3(0.0f), 1.0f);  // never loaded: nothing happens
  EXPECT_EQ(effects->GetEffect("FX_Nothing"), nullptr);
}

TEST_F(EffectsAndDisplay, TheExplosionSendsFourPlanesThroughTheBoardCentreOnePerFixedStep) {
  auto* explosion = CControllerContainer::Get<CTunnelExplosionController>();
  std::vector<std::pair<Vec3, Vec3>> planes;  // point and normal, in creation order
  std::set<uint64_t> seen;
  auto collect = [&] {
    for (size_t r = 0; r < eng::World::ActiveScene().rootCount(); ++r) {
      eng::GameObject* g = eng::World::ActiveScene().root(r);
      auto* cutter = g->GetComponent<eng::cut::PlaneCutter>();
      const uint64_t key = (uint64_t(g->id().index) << 32) | g->id().generation;
      if (!cutter || g->name() != "CutPlane" || !seen.insert(key).second) continue;
      planes.emplace_back(g->transform()->position(), g->transform()->up());
    }
  };
  explosion->Explosion();
  collect();
  EXPECT_EQ(planes.size(), 1u);  // the first at once
  for (int i = 0; i < 10; ++i) {
    b.world.Tick();
    collect();
  }
  ASSERT_EQ(planes.size(), 4u);
  for (size_t i = 0; i < planes.size(); ++i) {
    const auto& [point, normal] = planes[i];
    EXPECT_NEAR(glm::length(point), 0.0f, 1e-5f) << "plane " << i << " passes through the centre";
    EXPECT_NEAR(glm::dot(normal, eng::math::kForward), 0.0f, 1e-5f)
        << "plane " << i << " holds the forward axis";
    // Plane i holds the direction (sin 45i, cos 45i, 0).
    const float a = 45.0f * float(i) * eng::math::kDeg2Rad;
    EXPECT_NEAR(glm::dot(normal, Vec3(std::sin(a), std::cos(a), 0.0f)), 0.0f, 1e-5f) << "plane " << i;
  }
}

TEST_F(EffectsAndDisplay, ThePlainDisplayModeHangsTheBoardAQuarterInFrontOfTheGameCameraUnturned) {
  eng::GameObject* sceneCamera = eng::GameObject::Create("Main Camera");
  sceneCamera->SetTag("MainCamera");
  sceneCamera->AddComponent<eng::Camera>();
  eng::GameObject* root = eng::GameObject::Create("Root");
  CMapController::Root = root;
  root->transform()->SetLocalEulerAngles(Vec3(0, 40, 0));  // turned by the player
  b.world.Player().ARMode = false;                         // as the driver forces it on a device without AR
  auto* game = CControllerContainer::Get<CGameController>();
  game->Init();
  CARBaseState* mode = game->ARGameState();
  ASSERT_TRUE(b.world.TickUntil([&] { return mode->ARObject() != nullptr; }));
  EXPECT_FALSE(sceneCamera->activeSelf());  // the scene's own camera is put away
  ASSERT_NE(mode->GameCamera(), nullptr);
  EXPECT_EQ(eng::Camera::main(), mode->GameCamera());
  EXPECT_FALSE(mode->ARCamera()->enabled());
  EXPECT_EQ(mode->ARCamera()->gameObject()->tag(), "Untagged");
  // Entered and placed at once (AR is off): the board root under the game root, unturned.
  EXPECT_EQ(root->transform()->parent(), mode->GameARRoot()->transform());
  EXPECT_EQ(CMapController::ARGameRoot.get(), mode->GameARRoot());
  EXPECT_GT(glm::dot(root->transform()->rotation(), eng::math::Identity()), 0.99999f);
  eng::Transform* cam = mode->GameCamera()->transform();
  const Vec3 want = cam->position() + cam->forward() * CARBaseState::kPlaceDistance;
  EXPECT_NEAR(glm::length(root->transform()->position() - want), 0.0f, 1e-6f);
  // Switched on (the HUD's AR button): the AR camera runs and the board is placed 0.05 s later.
  b.world.Player().ARMode = true;
  mode->GameARRoot()->transform()->SetPosition(Vec3(5, 5, 5));
  game->ChangeGameMode();
  EXPECT_TRUE(mode->ARCamera()->enabled());
  EXPECT_GT(glm::length(root->transform()->position() - want), 1.0f);
  b.Wait(0.1);
  EXPECT_NEAR(glm::length(root->transform()->position() - want), 0.0f, 1e-6f);
  // Leaving twice: the display object goes once; the second time finds nothing to do.
  game->HideToExit();
  b.world.Tick();
  EXPECT_EQ(mode->ARObject(), nullptr);
  game->HideToExit();
}

}  // namespace
