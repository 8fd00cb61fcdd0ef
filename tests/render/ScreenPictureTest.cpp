// Full-screen pictures drawn by the GL renderer: a plain copy shows the picture as it is, behind what the
// camera draws after it, and the oil-painting filter turns a fixed noisy picture of flat colour fields into
// even strokes of paint whose edges stay sharp, compared with its reference picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/ScreenQuad.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderTestSupport.h"

namespace mtest {
namespace {

constexpr int kW = 135, kH = 240;

// Four fields of colour (sky, wall, wood, cloth) split by a slanted edge and a circle, with a grain of
// noise on every texel, as a camera picture has.
std::shared_ptr<eng::Texture> FixedPicture() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  uint32_t seed = 12345u;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      int c[3];
      const float dx = static_cast<float>(x) - 90.0f, dy = static_cast<float>(y) - 60.0f;
      if (dx * dx + dy * dy < 400.0f) {
        c[0] = 230, c[1] = 120, c[2] = 60;  // the sun
      } else if (y < 100 + x / 4) {
        c[0] = 150, c[1] = 190, c[2] = 225;  // sky
      } else if (x < 67) {
        c[0] = 180, c[1] = 130, c[2] = 80;  // wood
      } else {
        c[0] = 110, c[1] = 150, c[2] = 130;  // cloth
      }
      for (int& v : c) {
        seed = seed * 1664525u + 1013904223u;
        v = std::clamp(v + static_cast<int>((seed >> 24) % 41) - 20, 0, 255);
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
      p[0] = static_cast<uint8_t>(c[0]);
      p[1] = static_cast<uint8_t>(c[1]);
      p[2] = static_cast<uint8_t>(c[2]);
      p[3] = 255;
    }
  }
  auto t = std::make_shared<eng::Texture>(kW, kH, std::move(rgba));
  t->SetFilterMode(eng::FilterMode::Point);
  return t;
}

eng::Camera* ScreenCamera() {
  eng::GameObject* go = eng::GameObject::Create("Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<eng::Camera>();
  cam->SetClearFlags(eng::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(eng::Color{1, 0, 1, 1});
  return cam;
}

eng::ScreenQuad* Background(std::shared_ptr<eng::Texture> picture, std::shared_ptr<eng::Material> look) {
  auto* quad = eng::GameObject::Create("Background")->AddComponent<eng::ScreenQuad>();
  quad->SetTexture(std::move(picture));
  if (look) quad->SetSharedMaterial(std::move(look));
  return quad;
}

// The spread of one channel over a square of the picture (a noisy field spreads, paint does not).
double Spread(const Picture& p, int x0, int y0, int size) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      const double v = static_cast<double>((p.At(x, y) >> 24) & 0xFF);
      sum += v;
      sq += v * v;
      ++n;
    }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

class ScreenPicture : public RenderTest {};

TEST_F(ScreenPicture, ACopyFillsTheViewBehindWhatTheCameraDrawsAfterIt) {
  if (!haveGl()) GTEST_SKIP() << "no GL";
  ScreenCamera();
  auto plain = std::make_shared<eng::Texture>(2, 2, eng::Color{0.2f, 0.6f, 0.4f, 1.0f});
  Background(plain, nullptr);
  // A cube in front, drawn after the picture and over it.
  eng::GameObject* cube = eng::GameObject::Create("Cube");
  cube->AddComponent<eng::MeshFilter>(eng::Primitives::Cube(1.0f));
  auto red = std::make_shared<eng::Material>("Unlit/Color");
  red->SetColor(eng::Color{1, 0, 0, 1});
  cube->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(red);
  cube->transform()->SetPosition(eng::Vec3(0, 0, 5));
  const Picture p = Draw();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.At(5, 5), 0x339966FFu);  // corner: the picture, not the camera's magenta
  EXPECT_EQ(p.At(p.width - 3, p.height - 3), 0x339966FFu);
  EXPECT_EQ(p.At(p.width / 2, p.height / 2), 0xFF0000FFu);  // the cube over it
}

TEST_F(ScreenPicture, TheOilPaintingFilterPaintsFlatFieldsEvenlyAndKeepsTheirEdges) {
  if (!haveGl()) GTEST_SKIP() << "no GL";
  ScreenCamera();
  auto picture = FixedPicture();
  auto copy = Background(picture, nullptr);
  const Picture raw = Draw();
  ASSERT_FALSE(raw.empty());
  auto oil = std::make_shared<eng::Material>("Screen/OilPainting");
  oil->SetFloat("_BrushSize", 2.0f);
  copy->SetSharedMaterial(oil);
  const Picture painted = Draw();
  ASSERT_FALSE(painted.empty());
  // Inside the wood and the cloth the grain is painted over.
  const int sx = painted.width / kW;  // screen pixels per texel (4 at 540 × 960)
  for (auto [tx, ty] : {std::pair{20, 200}, std::pair{110, 210}}) {
    const double before = Spread(raw, tx * sx, ty * sx, 4 * sx),
                 after = Spread(painted, tx * sx, ty * sx, 4 * sx);
    EXPECT_LT(after, before * 0.5) << "field at texel " << tx << ", " << ty;
  }
  // Across the wood-cloth edge (texel column 67) the colour still changes within two texels.
  const uint32_t wood = painted.At(64 * sx, 200 * sx), cloth = painted.At(70 * sx, 200 * sx);
  EXPECT_GT(static_cast<int>((wood >> 24) & 0xFF) - static_cast<int>((cloth >> 24) & 0xFF), 40);
  ExpectMatchesReference(painted, "oil_painting");
}

}  // namespace
}  // namespace mtest
