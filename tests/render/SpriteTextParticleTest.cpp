// Sprites with sorting orders, 3D text labels in English and Japanese, a particle burst in flight, and a
// camera drawing into a render texture that a quad in the scene shows.
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/UiTextMeshShaper.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/TestScenes.h"

namespace mtest {
namespace {

std::shared_ptr<eng::Sprite> Disc(eng::Color c) {
  constexpr int n = 64;
  auto t = std::make_shared<eng::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      const float a = eng::math::Clamp01(n / 2.0f - std::sqrt(dx * dx + dy * dy));
      t->SetPixel(x, y, eng::Color{c.r, c.g, c.b, a});
    }
  return std::make_shared<eng::Sprite>(t);
}

// A second camera looks at a cube from above into a render texture of size × size; a quad in the scene
// shows it.
std::shared_ptr<eng::RenderTexture> CubeOnATexture(int size, std::shared_ptr<eng::Material> cubeMaterial,
                                                   eng::Vec3 cubeTurn, eng::Vec3 screenTurn) {
  auto rt = std::make_shared<eng::RenderTexture>(size, size);
  scenes::Shape("Seen cube", eng::Primitives::Cube(1.0f), std::move(cubeMaterial), eng::Vec3(20, 0, 0),
                cubeTurn);
  eng::GameObject* rtCamGo = eng::GameObject::Create("Texture camera");
  auto* rtCam = rtCamGo->AddComponent<eng::Camera>();
  rtCam->SetTargetTexture(rt.get(), size, size);
  rtCam->SetBackgroundColor(scenes::Hex(0x6B6258));
  rtCam->SetDepth(-1);
  rtCamGo->transform()->SetPosition(eng::Vec3(20, 2.5f, -2.5f));
  rtCamGo->transform()->LookAt(eng::Vec3(20, 0, 0));
  auto screenMat = std::make_shared<eng::Material>("Unlit/Texture");
  screenMat->SetMainTexture(rt);
  scenes::Shape("Screen", eng::Primitives::Quad(1.2f), screenMat, eng::Vec3(-0.2f, 1.3f, 2.0f), screenTurn);
  return rt;
}

class SpriteTextParticleScene : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    auto& reg = eng::ui::FontRegistry::Instance();
    reg.Clear();
    auto regular = reg.AddFile("M PLUS 1 Bold", "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf");
    if (!regular) GTEST_SKIP() << "the M PLUS fonts (package fonts-mplus) are not installed";
    eng::TextMesh::SetShaper(std::make_shared<eng::ui::UiTextMeshShaper>());
  }
  void TearDown() override {
    eng::TextMesh::SetShaper(nullptr);
    eng::ui::FontRegistry::Instance().Clear();
    RenderTest::TearDown();
  }
};

TEST_F(SpriteTextParticleScene, SpritesLabelsBurstAndRenderTexture) {
  scenes::CameraAndLight();
  scenes::Shape("Ground", eng::Primitives::Plane(7.0f), scenes::Lit(scenes::Hex(0xD9C9AE)), eng::Vec3(0.0f));

  // Two overlapping sprites: the later-listed one has the lower sorting order, so it must end up behind.
  for (int i = 0; i < 2; ++i) {
    eng::GameObject* go = eng::GameObject::Create(i ? "Back sprite" : "Front sprite");
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->SetSprite(Disc(i ? scenes::Hex(0x20AFEA) : scenes::Hex(0xF4CF19)));
    sr->SetSortingOrder(i ? 1 : 2);
    go->transform()->SetPosition(eng::Vec3(-1.4f + i * 0.35f, 1.6f, -0.5f));
    go->transform()->SetEulerAngles(eng::Vec3(30, 0, 0));
    go->transform()->SetLocalScale(eng::Vec3(1.2f));
  }

  const char* texts[] = {"Warp 3", "ワープ３"};
  for (int i = 0; i < 2; ++i) {
    eng::GameObject* go = eng::GameObject::Create("Label");
    auto* tm = go->AddComponent<eng::TextMesh>();
    tm->SetText(texts[i]);
    tm->SetFontSize(64);
    tm->SetCharacterSize(0.08f);
    tm->SetColor(scenes::Hex(0x3A332C));
    go->transform()->SetPosition(eng::Vec3(0.9f, 0.9f - i * 0.7f, -0.8f));
    go->transform()->SetEulerAngles(eng::Vec3(30, 0, 0));
  }

  eng::GameObject* fx = eng::GameObject::Create("Burst");
  fx->transform()->SetPosition(eng::Vec3(-0.6f, 0.3f, -1.2f));
  auto* burst = fx->AddComponent<eng::ParticleBurst>();
  burst->count = 40;
  burst->startColor = scenes::Hex(0xFA6E35);

  auto rt = CubeOnATexture(128, scenes::Lit(scenes::Hex(0xB4DD43)), eng::Vec3(0, 30, 0), eng::Vec3(20, 0, 0));

  // Six frames: the burst is a fifth of a second into its flight.
  const Picture p = DrawAfter(6);
  EXPECT_EQ(burst->particleCount(), 40u);
  ExpectMatchesReference(p, "sprite_text_particles");
  const std::vector<uint8_t> px = rt->ReadPixels();
  ASSERT_EQ(px.size(), 128u * 128u * 4u);
  // The render texture's centre shows the cube, not the camera's grey background.
  const uint8_t* c = &px[(64 * 128 + 64) * 4];
  EXPECT_GT(c[1], c[2] + 40) << "centre " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
}

// The render texture keeps its picture while its camera would draw the same one again; a change in what
// that camera sees draws it again (and the screen's own changes do not).
TEST_F(SpriteTextParticleScene, ARenderTextureIsDrawnAgainOnlyWhenItsPictureChanges) {
  scenes::CameraAndLight();
  eng::GameObject* ground = scenes::Shape("Ground", eng::Primitives::Plane(7.0f),
                                          scenes::Lit(scenes::Hex(0xD9C9AE)), eng::Vec3(0.0f));
  auto cubeMaterial = scenes::Lit(scenes::Hex(0xB4DD43));
  auto rt = CubeOnATexture(64, cubeMaterial, eng::Vec3(0.0f), eng::Vec3(0.0f));

  auto centre = [&] {
    const std::vector<uint8_t> px = rt->ReadPixels();
    EXPECT_EQ(px.size(), 64u * 64u * 4u);
    const size_t i = (32 * 64 + 32) * 4;
    return px.size() > i + 2 ? eng::Color{px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1}
                             : eng::Color{};
  };
  Draw();
  const uint32_t everything = eng::Graphics::lastFrameStats().drawCalls;  // the screen's items and the cube
  ASSERT_GT(everything, 1u);

  ground->transform()->SetPosition(eng::Vec3(0, -0.1f, 0));  // only the screen's picture changes
  Draw();
  EXPECT_TRUE(eng::Graphics::lastFrameStats().presented);
  EXPECT_EQ(eng::Graphics::lastFrameStats().drawCalls, everything - 1) << "the cube is not drawn again";
  const eng::Color green = centre();
  EXPECT_GT(green.g, green.b + 0.15f) << "the texture still shows the cube";

  cubeMaterial->SetColor(scenes::Hex(0xE0413A));  // what the texture's camera sees changes
  Draw();
  EXPECT_EQ(eng::Graphics::lastFrameStats().drawCalls, everything);
  const eng::Color red = centre();
  EXPECT_GT(red.r, red.g + 0.15f) << "the texture shows the cube's new colour";
}

}  // namespace
}  // namespace mtest
