// The frame walk with the null device (headless): culling by view and layer, visibility reports to
// behaviours, trails and bursts moving on, draw order, a screenshot that cannot be taken, and which
// frames are shown: only those whose picture changed (the null device counts what it would show).
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/RenderQueueSort.h"
#include "engine/time/Application.h"
#include "tests/render/TestScenes.h"
#include "tests/support/TestSupport.h"

namespace {

struct VisibilityLog : eng::Behaviour {
  int visible = 0, invisible = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

class FrameWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Graphics::InitNull();
    sim.loop().SetRenderStage([] { eng::Graphics::RenderFrame(); });
    cam = mtest::scenes::CameraAndLight();
  }
  void TearDown() override {
    eng::Graphics::Shutdown();
    eng::Screenshot::Reset();
  }
  eng::GameObject* Box(eng::Vec3 at) {
    return mtest::scenes::Shape("Box", eng::Primitives::Cube(1.0f), mtest::scenes::Lit(eng::Color{}), at);
  }
  mtest::Sim sim;
  eng::Camera* cam = nullptr;
};

TEST_F(FrameWalk, VisibilityIsReportedOnChangeOnly) {
  eng::GameObject* box = Box(eng::Vec3(0, 0.5f, 0));
  auto* log = box->AddComponent<VisibilityLog>();
  sim.RunFrames(3);
  EXPECT_EQ(log->visible, 1);
  EXPECT_EQ(log->invisible, 0);
  box->transform()->SetPosition(eng::Vec3(0, 0.5f, -20));  // behind the camera
  sim.RunFrames(2);
  EXPECT_EQ(log->invisible, 1);
  box->transform()->SetPosition(eng::Vec3(0, 0.5f, 0));
  sim.RunFrames(1);
  EXPECT_EQ(log->visible, 2);
  EXPECT_EQ(eng::Graphics::lastFrameStats().culled, 0u);
}

TEST_F(FrameWalk, LayersOutsideTheCullingMaskAreNeverSeen) {
  eng::GameObject* box = Box(eng::Vec3(0, 0.5f, 0));
  box->SetLayer(5);
  auto* log = box->AddComponent<VisibilityLog>();
  cam->SetCullingMask(eng::Layers::kEverything & ~(1u << 5));
  sim.RunFrames(2);
  EXPECT_EQ(log->visible, 0);
  // A second camera that draws layer 5 sees it: visible to any camera counts.
  eng::GameObject* uiCamGo = eng::GameObject::Create("UI camera");
  auto* uiCam = uiCamGo->AddComponent<eng::Camera>();
  uiCam->SetCullingMask(1u << 5);
  uiCamGo->transform()->SetPosition(eng::Vec3(0, 0.5f, -5));
  sim.RunFrames(1);
  EXPECT_EQ(log->visible, 1);
  EXPECT_EQ(eng::Graphics::lastFrameStats().cameras, 2u);
}

TEST_F(FrameWalk, HiddenOrDisabledRenderersBecomeInvisible) {
  eng::GameObject* box = Box(eng::Vec3(0, 0.5f, 0));
  auto* log = box->AddComponent<VisibilityLog>();
  sim.RunFrames(1);
  ASSERT_EQ(log->visible, 1);
  box->GetComponent<eng::MeshRenderer>()->SetEnabled(false);
  sim.RunFrames(1);
  EXPECT_EQ(log->invisible, 1);
  box->GetComponent<eng::MeshRenderer>()->SetEnabled(true);
  sim.RunFrames(1);
  EXPECT_EQ(log->visible, 2);
  cam->SetEnabled(false);
  sim.RunFrames(1);
  EXPECT_EQ(log->invisible, 2) << "no camera, nothing seen";
}

TEST_F(FrameWalk, BehavioursMayDestroyTheirObjectWhileHearingOfIt) {
  struct Destroyer : eng::Behaviour {
    void OnBecameVisible() override { eng::DestroyImmediate(gameObject()); }
  };
  Box(eng::Vec3(0, 0.5f, 0))->AddComponent<Destroyer>();
  Box(eng::Vec3(1, 0.5f, 0))->AddComponent<Destroyer>();
  sim.RunFrames(2);
  EXPECT_EQ(eng::World::Find("Box"), nullptr);
}

TEST_F(FrameWalk, TrailsForgetPointsOlderThanTheirTime) {
  eng::GameObject* go = eng::GameObject::Create("Mover");
  auto* trail = go->AddComponent<eng::TrailRenderer>();
  trail->SetTime(0.2f);
  for (int i = 0; i < 30; ++i) {
    go->transform()->SetPosition(eng::Vec3(i * 0.1f, 0, 0));
    sim.RunFrames(1);
  }
  // 0.2 s at 30 frames a second keeps six or seven points.
  EXPECT_GE(trail->pointCount(), 6u);
  EXPECT_LE(trail->pointCount(), 7u);
  sim.RunFrames(10);  // standing still: nothing new, the old points fade away
  EXPECT_EQ(trail->pointCount(), 1u) << "only the resting place is left";
  eng::GameObject* copy = eng::Instantiate(*go);
  EXPECT_EQ(copy->GetComponent<eng::TrailRenderer>()->pointCount(), 0u);
}

TEST_F(FrameWalk, BurstsThrowOnceAndDie) {
  eng::GameObject* go = eng::GameObject::Create("Burst");
  auto* burst = go->AddComponent<eng::ParticleBurst>();
  burst->count = 12;
  burst->lifetime = {0.3f, 0.3f};
  sim.RunFrames(1);
  EXPECT_EQ(burst->particleCount(), 12u);
  EXPECT_FALSE(burst->isPlaying());
  sim.RunFrames(12);
  EXPECT_EQ(burst->particleCount(), 0u);
  burst->Play();
  sim.RunFrames(1);
  EXPECT_EQ(burst->particleCount(), 12u);
}

TEST_F(FrameWalk, HeadlessScreenshotFailsAndEndsTheRun) {
  eng::Screenshot::Schedule("never-written.png", 0.1);
  sim.RunFrames(1);
  EXPECT_FALSE(eng::Application::quitRequested());
  sim.RunFrames(3);
  EXPECT_TRUE(eng::Screenshot::failed());
  EXPECT_FALSE(eng::Screenshot::written());
  EXPECT_TRUE(eng::Application::quitRequested());
}

// Each change to what a frame draws shows exactly one new frame, and only that frame; what changes
// nothing on screen shows none. No code outside the renderer says a frame is needed.
TEST_F(FrameWalk, AFrameIsShownOnlyWhenItsPictureChanged) {
  auto texture = std::make_shared<eng::Texture>(4, 4, eng::Color{0.5f, 0.5f, 0.5f, 1});
  auto material = mtest::scenes::Lit(eng::Color{0.2f, 0.6f, 0.3f, 1});
  material->SetMainTexture(texture);
  auto mesh = std::make_shared<eng::Mesh>(*eng::Primitives::Cube(1.0f));
  eng::GameObject* box = mtest::scenes::Shape("Box", mesh, material, eng::Vec3(0, 0.5f, 0));
  eng::GameObject* unseen = Box(eng::Vec3(0, 0.5f, -30));  // behind the camera
  eng::UiDrawList canvas;
  canvas.AddQuad(eng::UiDrawCommand{}, eng::Vec2(10, 10), eng::Vec2(60, 40), eng::Vec2(0), eng::Vec2(1),
                 eng::Color32{});
  eng::Graphics::SetCanvasSource(
      [&canvas](std::vector<const eng::UiDrawList*>& out) { out.push_back(&canvas); });
  struct Case {
    const char* what;
    std::function<void()> change;
    long shown;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"a box moves", [&] { box->transform()->Translate(eng::Vec3(0.1f, 0, 0)); }, 1},
      {"a box set where it already is", [&] { box->transform()->SetPosition(box->transform()->position()); },
       0},
      {"a box nobody sees moves", [&] { unseen->transform()->Translate(eng::Vec3(0.1f, 0, 0)); }, 0},
      {"the material's colour",
       [&] {
         material->SetColor(eng::Color{0.9f, 0.1f, 0.1f, 1});
       },
       1},
      {"a pixel of its texture",
       [&] {
         texture->SetPixel(1, 1, eng::Color{1, 0, 0, 1});
       },
       1},
      {"the mesh's geometry",
       [&] {
         std::vector<eng::Vec3> p = mesh->positions();
         p[0].y += 0.2f;
         mesh->SetPositions(std::move(p));
       },
       1},
      {"the renderer is switched off", [&] { box->GetComponent<eng::MeshRenderer>()->SetEnabled(false); }, 1},
      {"and on again", [&] { box->GetComponent<eng::MeshRenderer>()->SetEnabled(true); }, 1},
      {"the camera turns", [&] { cam->transform()->Rotate(eng::Vec3(0, 2, 0)); }, 1},
      {"the camera's background",
       [&] {
         cam->SetBackgroundColor(eng::Color{0, 0, 1, 1});
       },
       1},
      {"the light dims", [] { eng::Light::MainDirectional()->SetIntensity(0.3f); }, 1},
      {"a canvas vertex's colour",
       [&] {
         canvas.vertices[0].color = eng::Color32{255, 0, 0, 255};
       },
       1},
      {"a picture is asked for", [] { eng::Graphics::RequestCapture(); }, 1},
  };
  sim.RunFrames(3);
  for (const Case& c : cases) {
    const long before = eng::Graphics::presentedFrames();
    c.change();
    sim.RunFrames(1);
    EXPECT_EQ(eng::Graphics::presentedFrames() - before, c.shown) << c.what;
    EXPECT_EQ(eng::Graphics::lastFrameStats().presented, c.shown == 1) << c.what;
    sim.RunFrames(10);
    EXPECT_EQ(eng::Graphics::presentedFrames() - before, c.shown) << c.what << ": shown again unchanged";
  }
  eng::Graphics::SetRedrawEveryFrame(true);
  const long before = eng::Graphics::presentedFrames();
  sim.RunFrames(5);
  EXPECT_EQ(eng::Graphics::presentedFrames() - before, 5) << "asked to draw every frame";
  eng::Graphics::SetCanvasSource({});
}

// A moving effect keeps frames coming while it moves, then lets the picture rest.
TEST_F(FrameWalk, ABurstIsShownEveryFrameWhileItsParticlesFly) {
  Box(eng::Vec3(0, 0.5f, 0));
  sim.RunFrames(3);
  eng::GameObject* go = eng::GameObject::Create("Burst");
  go->transform()->SetPosition(eng::Vec3(0, 1, 0));
  auto* burst = go->AddComponent<eng::ParticleBurst>();
  burst->count = 12;
  burst->lifetime = {0.3f, 0.3f};
  int flyingFrames = 0;
  for (int i = 0; i < 20; ++i) {
    const long before = eng::Graphics::presentedFrames();
    sim.RunFrames(1);
    const bool flying = burst->particleCount() > 0;
    if (flying) {
      ++flyingFrames;
      EXPECT_EQ(eng::Graphics::presentedFrames() - before, 1)
          << "frame " << i << " with particles in the air";
    }
  }
  EXPECT_GE(flyingFrames, 8);
  const long rest = eng::Graphics::presentedFrames();
  sim.RunFrames(10);
  EXPECT_EQ(eng::Graphics::presentedFrames(), rest) << "the burst is over";
}

TEST(DrawOrder, OpaqueFrontToBackThenTransparentBySortingOrderAndBackToFront) {
  eng::Material opaque, stone, glass;
  std::vector<eng::DrawItem> items(8);
  auto set = [&](int i, int queue, int order, float distance, const eng::Material* m) {
    items[i].queue = queue;
    items[i].sortingOrder = order;
    items[i].distance = distance;
    items[i].material = m;
    items[i].sequence = i;
  };
  set(0, 3000, 0, 1.0f, &glass);   // near glass
  set(1, 2000, 0, 9.0f, &opaque);  // far wall
  set(2, 3000, 0, 5.0f, &glass);   // far glass
  set(3, 2000, 0, 2.0f, &opaque);  // near box
  set(4, 3000, -1, 0.5f, &glass);  // a trail with sorting order -1: first of the transparent ones
  set(5, 2450, 0, 7.0f, &opaque);  // cut-out: after plain opaque
  // Another opaque material is not drawn as a group: whatever is nearer is drawn first, so a software
  // rasteriser shades less of what ends up hidden.
  set(6, 2000, 0, 5.0f, &stone);  // a rock between the box and the wall
  set(7, 2000, 0, 1.5f, &stone);  // a pebble before the box
  std::vector<const eng::DrawItem*> out;
  eng::detail::SortForDrawing(items, out);
  std::vector<uint64_t> order;
  for (auto* d : out) order.push_back(d->sequence);
  EXPECT_EQ(order, (std::vector<uint64_t>{7, 3, 6, 1, 5, 4, 2, 0}));
}

}  // namespace
