/*
 * Checks that a decoration's animation and particles stop while the camera looks away and resume
 * when it looks back, and that animation settings of the wrong shape are refused. The fixture
 * hooks rendering on the null backend into the loop, so RunFrames also renders the scene. The test
 * then only turns the camera and reads the components' state some frames later.
 */
#include <gtest/gtest.h>

#include "engine/anim/SimpleAnimation.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "game/content/SceneDynamicHide.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;

namespace {

class SceneDynamicHideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Graphics::InitNull();
    sim.loop().SetRenderStage([] { eng::Graphics::RenderFrame(); });
    eng::GameObject* cam = eng::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    // With no rotation the camera looks along +z, straight at the decoration at the origin. Turned
    // by 180 degrees about y it has the decoration behind it.
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam;
  }
  void TearDown() override { eng::Graphics::Shutdown(); }
  mtest::Sim sim;
  eng::GameObject* camera = nullptr;
};

TEST_F(SceneDynamicHideTest, MotionRunsOnlyWhileACameraSeesTheDecoration) {
  eng::GameObject* deco = eng::GameObject::Create("Leaf");
  deco->AddComponent<eng::MeshFilter>(eng::Primitives::Cube(1.0f));
  deco->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::make_shared<eng::Material>());
  auto* anim = deco->AddComponent<eng::SimpleAnimation>();
  ASSERT_TRUE(anim->ReadSettings(nlohmann::json{{"spin", {0, 90, 0}}, {"bob", 0.1}, {"period", 2}}));
  auto* ps = deco->AddComponent<eng::ParticleBurst>();
  deco->AddComponent<SceneDynamicHide>();
  sim.RunFrames(5);
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(ps->emissionEnabled());
  double played = anim->playedSeconds();
  EXPECT_GT(played, 0.0);

  camera->transform()->SetEulerAngles({0, 180, 0});  // the camera looks away (the animation holds its place)
  sim.RunFrames(5);
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(ps->emissionEnabled());
  // Read after five frames, when the switch-off has surely happened. The next five must then add
  // nothing at all, hence the exact comparison.
  double paused = anim->playedSeconds();
  sim.RunFrames(5);
  EXPECT_DOUBLE_EQ(anim->playedSeconds(), paused);

  camera->transform()->SetEulerAngles({0, 0, 0});
  sim.RunFrames(3);
  EXPECT_TRUE(anim->enabled());
  // Shows that playing resumed and did not restart: three frames from zero would not get past the
  // time reached in the first five.
  EXPECT_GT(anim->playedSeconds(), paused);
}

TEST(SimpleAnimationSettings, AWrongShapeChangesNothing) {
  eng::SimpleAnimation a;
  // Set beforehand to show that a refused read leaves the current value alone.
  a.period = 3;
  EXPECT_FALSE(a.ReadSettings(nlohmann::json{{"spin", {1, 2}}}));
  EXPECT_FALSE(a.ReadSettings(nlohmann::json{{"bob", "high"}}));
  // Zero has the right type but is still refused as a period.
  EXPECT_FALSE(a.ReadSettings(nlohmann::json{{"period", 0}}));
  EXPECT_FLOAT_EQ(a.period, 3.0f);
}

}  // namespace
