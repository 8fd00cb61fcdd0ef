// The renderer's CPU-side assets: pictures (rows changed since the last upload, PNG round trip, lying
// headers), primitive meshes wound the right way, and the canvas draw list's batching.
#include <gtest/gtest.h>

#include "engine/render/PngCodec.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/detail/Frustum.h"

namespace {

TEST(Texture, WritesOutsideThePictureAreDroppedAndChangedRowsTracked) {
  eng::Texture t(8, 8);
  t.gpu().dirtyTop = 0;
  t.gpu().dirtyBottom = -1;  // as after an upload
  const std::vector<uint8_t> block(4 * 4 * 4, 200);
  t.SetPixels(eng::PixelRect{6, 2, 4, 4}, block.data());  // half of it hangs off the right edge
  EXPECT_EQ(t.gpu().dirtyTop, 2);
  EXPECT_EQ(t.gpu().dirtyBottom, 5);
  EXPECT_EQ(t.GetPixel(7, 5).r, 200 / 255.0f);
  EXPECT_EQ(t.GetPixel(5, 3).r, 0.0f);
  t.SetPixel(0, 7, eng::Color{1, 1, 1, 1});
  EXPECT_EQ(t.gpu().dirtyBottom, 7);
  t.SetPixel(-1, 0, eng::Color{});  // ignored
  t.SetPixels(eng::PixelRect{20, 20, 4, 4}, block.data());
}

TEST(Texture, PngRoundTripAndOversizedHeadersAreRefused) {
  std::vector<uint8_t> px(3 * 2 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 9);
  const auto png = eng::PngCodec::Encode(3, 2, px.data());
  auto t = eng::Texture::Decode(png.data(), png.size());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->pixels(), px);

  const std::vector<uint8_t> wide(9000 * 4, 0);
  const auto big = eng::PngCodec::Encode(9000, 1, wide.data());
  std::string error;
  EXPECT_FALSE(eng::Texture::Decode(big.data(), big.size(), &error));
  EXPECT_NE(error.find("9000 x 1"), std::string::npos) << error;
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(eng::Texture::Decode(junk.data(), junk.size(), &error));
  EXPECT_FALSE(eng::Texture::Decode(nullptr, 0, &error));
}

TEST(Sprite, RectIsClippedAndUvsFollowThePixels) {
  auto t = std::make_shared<eng::Texture>(200, 100);
  eng::Sprite s(t, eng::Rect{150, 50, 100, 100}, eng::Vec2(0.5f));
  EXPECT_EQ(s.rect(), (eng::Rect{150, 50, 50, 50}));
  EXPECT_EQ(s.uvRect(), (eng::Rect{0.75f, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(s.size(), eng::Vec2(0.5f));
}

// Every triangle's face must point the way its vertex normals do (outwards), or the lit side of a shape
// is culled and its inside shows.
TEST(Primitives, FacesWindClockwiseSeenFromOutside) {
  const std::pair<const char*, std::shared_ptr<eng::Mesh>> meshes[] = {
      {"cube", eng::Primitives::Cube()},   {"sphere", eng::Primitives::Sphere()},
      {"quad", eng::Primitives::Quad()},   {"plane", eng::Primitives::Plane()},
      {"cylinder", eng::Primitives::Cylinder()}};
  for (const auto& [name, m] : meshes) {
    const auto& p = m->positions();
    const auto& n = m->normals();
    const auto& idx = m->indices();
    ASSERT_EQ(idx.size() % 3, 0u) << name;
    int wrong = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      const eng::Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
      if (glm::length(face) < 1e-9f) continue;  // degenerate at a pole
      const eng::Vec3 avg = n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]];
      wrong += glm::dot(face, avg) <= 0;
    }
    EXPECT_EQ(wrong, 0) << name;
  }
}

TEST(Frustum, BoxesBehindOrBesideTheViewAreOut) {
  const eng::Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  const auto f = eng::detail::Frustum::FromMatrix(proj);  // camera at the origin looking along +z
  EXPECT_TRUE(f.Intersects(eng::Bounds{eng::Vec3(0, 0, 10), eng::Vec3(1)}));
  EXPECT_FALSE(f.Intersects(eng::Bounds{eng::Vec3(0, 0, -10), eng::Vec3(1)}));
  EXPECT_FALSE(f.Intersects(eng::Bounds{eng::Vec3(50, 0, 10), eng::Vec3(1)}));
  EXPECT_TRUE(f.Intersects(eng::Bounds{eng::Vec3(6.5f, 0, 10), eng::Vec3(1)})) << "straddling the edge";
  EXPECT_FALSE(f.Intersects(eng::Bounds{eng::Vec3(0, 0, 200), eng::Vec3(1)})) << "past the far plane";
}

TEST(UiDrawList, LikeStateMergesMaskStepsNeverDoAndBadIndicesAreDropped) {
  eng::UiDrawList list;
  eng::UiDrawCommand plain;
  list.AddQuad(plain, eng::Vec2(0), eng::Vec2(1), eng::Vec2(0), eng::Vec2(1), {});
  list.AddQuad(plain, eng::Vec2(2), eng::Vec2(3), eng::Vec2(0), eng::Vec2(1), {});
  EXPECT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].indexCount, 12u);
  eng::UiDrawCommand push;
  push.mask = eng::UiMaskOp::Push;
  push.stencilRef = 1;
  list.AddQuad(push, eng::Vec2(0), eng::Vec2(1), eng::Vec2(0), eng::Vec2(1), {});
  list.AddQuad(push, eng::Vec2(0), eng::Vec2(1), eng::Vec2(0), eng::Vec2(1), {});
  EXPECT_EQ(list.commands.size(), 3u);
  const eng::UiVertex v[3] = {};
  const uint32_t idx[6] = {0, 1, 2, 0, 1, 7};
  list.AddTriangles(plain, v, 3, idx, 6);
  EXPECT_EQ(list.commands.back().indexCount, 5u);
  for (uint32_t i : list.indices) EXPECT_LT(i, list.vertices.size());
}

}  // namespace
