// Camera projection in the left-handed world, screen and viewport conversions, and finding the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
  Camera* MakeCamera(Vec3 pos, Vec3 euler, const char* tag = "MainCamera") {
    GameObject* g = GameObject::Create("cam");
    g->SetTag(tag);
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    return g->AddComponent<Camera>();
  }
  mtest::Sim sim;
};

TEST_F(CameraTest, ScreenCentreGivesTheForwardRay) {
  const struct {
    Vec3 pos, euler;
  } cases[] = {{{0, 0, 0}, {0, 0, 0}},
               {{1, 2, 3}, {30, 0, 0}},
               {{0, 5, -5}, {45, 180, 0}},
               {{-2, 1, 4}, {10, 75, 20}}};
  for (const auto& c : cases) {
    Camera* cam = MakeCamera(c.pos, c.euler);
    const Vec3 forward = cam->transform()->forward();
    Ray r = cam->ScreenPointToRay(Vec3(Screen::width() / 2.0f, Screen::height() / 2.0f, 0));
    ExpectNear(r.direction, forward);
    ExpectNear(r.origin, c.pos + forward * cam->nearClipPlane());
    DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, LeftHandedScreenAxes) {
  // Identity rotation looks along +z; +x is to the right on screen, +y up, origin bottom left.
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
  ExpectNear(centre, {270, 480, 10});
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 270.0f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 480.0f);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0.0f);  // behind the camera

  // The top edge of the picture at distance d is d·tan(fov/2) above the axis; the right edge is that
  // times the aspect (540 / 960).
  const float d = 7.0f, t = std::tan(60.0f * math::kDeg2Rad / 2.0f);
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 1.0f, d}), {0, d * t, d});
  ExpectNear(cam->ViewportToWorldPoint({1.0f, 0.5f, d}), {d * t * 540.0f / 960.0f, 0, d});
  // The lower-left screen pixel's ray runs down and to the left.
  Ray corner = cam->ScreenPointToRay({0, 0, 0});
  EXPECT_LT(corner.direction.x, 0);
  EXPECT_LT(corner.direction.y, 0);
  EXPECT_GT(corner.direction.z, 0);
  EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ConversionsRoundTripAndAgreeWithTheProjectionMatrix) {
  Camera* cam = MakeCamera({3, 4, -6}, {20, 35, 5});
  cam->SetFieldOfView(40);
  const Vec3 points[] = {{0, 0, 0}, {3, 5, 2}, {-4, 1, 8}, {10, -3, 30}};
  for (Vec3 p : points) {
    Vec3 s = cam->WorldToScreenPoint(p);
    ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
    // The point lies on the ray through its own screen point.
    Ray r = cam->ScreenPointToRay(s);
    Vec3 toP = glm::normalize(p - r.origin);
    ExpectNear(toP, r.direction, 1e-4f);
    // And the GL matrices put it at the same place.
    Vec4 clip = cam->viewProjectionMatrix() * Vec4(p, 1.0f);
    Vec3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(clip.x / clip.w, 2 * v.x - 1, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w, 2 * v.y - 1, 1e-4f);
    EXPECT_GT(clip.w, 0);
  }
  // Points on the near and far planes land on clip depth -1 and 1.
  Vec3 f = cam->transform()->forward();
  Vec4 n = cam->viewProjectionMatrix() * Vec4(cam->transform()->position() + f * cam->nearClipPlane(), 1);
  Vec4 fa = cam->viewProjectionMatrix() * Vec4(cam->transform()->position() + f * cam->farClipPlane(), 1);
  EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
  EXPECT_NEAR(fa.z / fa.w, 1.0f, 1e-3f);
}

TEST_F(CameraTest, PixelRectFollowsTheScreenTheRectAndTheTarget) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_EQ(cam->pixelHeight(), 960);
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(cam->pixelWidth(), 1080);
  ExpectNear(cam->ScreenToViewportPoint({540, 960, 3}), {0.5f, 0.5f, 3});

  cam->SetRect({0.5f, 0.0f, 0.5f, 0.5f});  // the lower-right quarter
  ViewRect px = cam->pixelRect();
  EXPECT_EQ(px, (ViewRect{540, 0, 540, 960}));
  ExpectNear(cam->ScreenToViewportPoint({810, 480, 0}), {0.5f, 0.5f, 0});
  ExpectNear(cam->ScreenPointToRay({810, 480, 0}).direction, {0, 0, 1});
  ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {540, 0, 0});
  cam->SetRect({0.8f, 0.8f, 0.5f, 0.5f});  // reaching past the edge is clipped
  EXPECT_NEAR(cam->pixelRect().width, 216.0f, 1e-3f);

  cam->SetRect({0, 0, 1, 1});
  auto* fakeTexture = reinterpret_cast<RenderTexture*>(0x10);  // only the pointer is kept
  cam->SetTargetTexture(fakeTexture, 256, 128);
  EXPECT_EQ(cam->targetTexture(), fakeTexture);
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->SetTargetTexture(nullptr, 0, 0);
  EXPECT_EQ(cam->pixelWidth(), 1080);
  Screen::SetSize(0, -5);  // never a zero-size screen
  EXPECT_EQ(Screen::width(), 1);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(4);
  Ray top = cam->ViewportPointToRay({0.5f, 1.0f, 0});
  ExpectNear(top.direction, {0, 0, 1});
  ExpectNear(top.origin, {0, 4, -10 + cam->nearClipPlane()});
  ExpectNear(cam->WorldToViewportPoint({0, 2, 5}), {0.5f, 0.75f, 15});
}

TEST_F(CameraTest, MainIsTheEnabledLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->SetEnabled(true);
  main->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->gameObject()->SetActive(true);

  // Re-tagging moves the title, as AR mode does.
  main->gameObject()->SetTag("Untagged");
  other->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), other);

  // A camera kept across scene loads yields to one of the active scene.
  other->gameObject()->SetTag("Untagged");
  Camera* kept = MakeCamera({0, 0, 0}, {0, 0, 0});
  World::DontDestroyOnLoad(kept->gameObject());
  EXPECT_EQ(Camera::main(), kept);
  main->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), main);

  // A template is never the main camera.
  auto tmpl = GameObject::CreateDetached("template");
  tmpl->SetTag("MainCamera");
  tmpl->AddComponent<Camera>();
  DestroyImmediate(main->gameObject());
  EXPECT_EQ(Camera::main(), kept);
}

TEST_F(CameraTest, AllCamerasInDepthOrderAndCopiesKeepTheirFields) {
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  a->SetDepth(5);
  b->SetDepth(-1);
  c->SetDepth(5);
  c->SetEnabled(false);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
  c->SetEnabled(true);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));  // equal depths keep creation order

  a->SetCullingMask(0x5);
  a->SetFieldOfView(33);
  a->SetBackgroundColor({1, 0, 0, 1});
  GameObject* copy = Instantiate(*a->gameObject());
  auto* ca = copy->GetComponent<Camera>();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(ca->cullingMask(), 0x5u);
  EXPECT_EQ(ca->fieldOfView(), 33.0f);
  EXPECT_EQ(ca->backgroundColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Camera::allCameras().back(), ca);
}

}  // namespace
