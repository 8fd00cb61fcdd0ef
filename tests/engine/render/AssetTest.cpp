// The renderer's CPU-side assets: pictures (rows changed since the last upload, PNG round trip, lying
// headers), primitive meshes wound the right way, and the canvas draw list's batching.
#include <gtest/gtest.h>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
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

// A picture decoded later reads its size from the header, decodes on the first read, lets its pixels go
// when the renderer has them and decodes them again on the next read. A write makes the pixels the only
// copy: from then on they stay. Broken data behind a sound header gives a transparent picture and one
// log line, once.
TEST(Texture, APictureDecodedLaterDecodesOnDemandAndKeepsWhatWasWritten) {
  std::vector<uint8_t> px(5 * 3 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + 1);
  const auto png = eng::PngCodec::Encode(5, 3, px.data());
  auto t = eng::Texture::DecodeLater(png);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 3);
  EXPECT_FALSE(t->pixelsInMemory());
  EXPECT_EQ(t->pixels(), px);
  t->ReleasePixelsAfterUpload();
  EXPECT_FALSE(t->pixelsInMemory());
  EXPECT_FALSE(t->pixelsReleased());
  EXPECT_EQ(t->GetPixel(1, 0).r, px[4] / 255.0f);

  t->SetPixel(0, 0, eng::Color{0, 0, 0, 1});
  EXPECT_FALSE(t->decodesLater());
  t->ReleasePixelsAfterUpload();  // nobody asked to let written pixels go
  ASSERT_TRUE(t->pixelsInMemory());
  EXPECT_EQ(t->GetPixel(0, 0), (eng::Color{0, 0, 0, 1}));

  std::vector<uint8_t> broken = png;
  for (size_t i = 40; i < broken.size() - 12; ++i) broken[i] ^= 0x5a;  // the data, not the header
  auto b = eng::Texture::DecodeLater(broken);
  ASSERT_TRUE(b);
  b->SetName("scrambled");
  eng::LogCapture log;
  EXPECT_EQ(b->pixels(), std::vector<uint8_t>(5 * 3 * 4, 0));
  b->ReleasePixelsAfterUpload();
  EXPECT_EQ(b->GetPixel(2, 2).a, 0.0f);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("picture scrambled: ", 0), 0u) << log.lines()[0];
}

// A picture decoded later can be kept at a reduced size: its own size (what sprites and layout use) stays
// the file's, its stored pixels are the reduced picture, a change of size is sent to the GPU again, and a
// write brings it back to full size before it lands.
TEST(Texture, APictureKeptAtReducedSizeKeepsItsOwnSizeAndComesBackWhole) {
  std::vector<uint8_t> px(5 * 3 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : i * 7 + 1);
  eng::Image full{5, 3, px};
  const auto png = eng::PngCodec::Encode(5, 3, px.data());
  auto t = eng::Texture::DecodeLater(png);
  ASSERT_TRUE(t);
  const uint64_t before = t->version();
  t->SetStoredReduction(1);
  EXPECT_GT(t->version(), before) << "a new size must be sent again";
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 3);
  EXPECT_EQ(t->storedWidth(), 3);
  EXPECT_EQ(t->storedHeight(), 2);
  const std::vector<uint8_t> reduced = eng::ImageCodec::Reduce(full, 1).rgba;
  EXPECT_EQ(t->pixels(), reduced);
  EXPECT_EQ(t->GetPixel(4, 2).r, reduced[(1 * 3 + 2) * 4] / 255.0f) << "the stored pixel over (4, 2)";
  const eng::Sprite whole(t);
  EXPECT_EQ(whole.rect(), (eng::Rect{0, 0, 5, 3}));
  EXPECT_EQ(whole.uvRect(), (eng::Rect{0, 0, 1, 1}));

  t->ReleasePixelsAfterUpload();
  t->SetStoredReduction(0);  // the window grew: the file is decoded again at full size
  EXPECT_EQ(t->storedWidth(), 5);
  EXPECT_EQ(t->pixels(), px);

  t->SetStoredReduction(1);
  t->SetPixel(1, 1, eng::Color{0, 0, 0, 1});
  EXPECT_EQ(t->storedReduction(), 0);
  EXPECT_EQ(t->pixels().size(), px.size());
  EXPECT_EQ(t->GetPixel(1, 1), (eng::Color{0, 0, 0, 1}));
  EXPECT_EQ(t->GetPixel(0, 0).r, px[0] / 255.0f);
  t->SetStoredReduction(1);  // written pixels have no file to come back from: they stay whole
  EXPECT_EQ(t->storedWidth(), 5);

  eng::Texture made(4, 4);
  made.SetStoredReduction(1);
  EXPECT_EQ(made.storedWidth(), 4);
  EXPECT_EQ(made.pixels().size(), 4u * 4 * 4);
}

// Little-endian fields of the picture formats that are not read any more.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A whole uncompressed 32-bit BMP of w x h pixels; `pixelBytes` of them actually follow the header.
std::vector<uint8_t> Bmp(uint32_t w, uint32_t h, size_t pixelBytes) {
  std::vector<uint8_t> b = {'B', 'M'};
  PutLe(b, static_cast<uint32_t>(54 + pixelBytes), 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);  // where the pixels start
  PutLe(b, 40, 4);  // info header size
  PutLe(b, w, 4);
  PutLe(b, h, 4);
  PutLe(b, 1, 2);   // planes
  PutLe(b, 32, 2);  // bits per pixel
  PutLe(b, 0, 4);   // no compression
  PutLe(b, static_cast<uint32_t>(pixelBytes), 4);
  for (int i = 0; i < 4; ++i) PutLe(b, 0, 4);
  b.resize(b.size() + pixelBytes, 0x7f);
  return b;
}

// A whole uncompressed 2 x 2 true-colour TGA with the format's closing signature.
std::vector<uint8_t> Tga() {
  std::vector<uint8_t> t = {0, 0, 2, 0, 0, 0, 0, 0};
  PutLe(t, 0, 2);
  PutLe(t, 0, 2);
  PutLe(t, 2, 2);
  PutLe(t, 2, 2);
  t.push_back(32);
  t.push_back(0x28);
  t.resize(t.size() + 16, 0x7f);
  PutLe(t, 0, 4);
  PutLe(t, 0, 4);
  for (char c : std::string("TRUEVISION-XFILE.")) t.push_back(static_cast<uint8_t>(c));
  t.push_back(0);
  return t;
}

TEST(Texture, OnlyPngPicturesAreDecodedAndOtherFormatsAreNamedInTheRefusal) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* format;
  };
  const Case cases[] = {
      {"bmp", Bmp(2, 2, 16), "BMP"},
      // A BMP whose header asks for 8000 x 8000 pixels (256 MB) with almost nothing behind it.
      {"huge bmp", Bmp(8000, 8000, 16), "BMP"},
      {"tga", Tga(), "TGA"},
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}, "JPEG"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::Texture::Decode(c.bytes.data(), c.bytes.size(), &error)) << c.name;
    EXPECT_EQ(error, eng::Str("is not a PNG file but a ", c.format, " picture; only PNG pictures are read"))
        << c.name;
    std::string later;
    EXPECT_FALSE(eng::Texture::DecodeLater(c.bytes, &later)) << c.name;
    EXPECT_EQ(later, error) << c.name;
    // Without an error string to fill, the refusal is one line in the log.
    eng::LogCapture log;
    EXPECT_FALSE(eng::Texture::Decode(c.bytes.data(), c.bytes.size())) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_EQ(log.lines()[0], "picture: " + error) << c.name;
  }
}

TEST(Texture, APngOverThePixelCountIsRefusedFromItsHeaderBeforeDecoding) {
  // A 16-pixel picture whose header says 5000 x 5000: each side within the limit, the pixel count (25
  // million) over it. The header alone decides, before any decoding.
  const std::vector<uint8_t> px(4 * 4 * 4, 0x7f);
  std::vector<uint8_t> png = eng::PngCodec::Encode(4, 4, px.data());
  for (int i = 0; i < 4; ++i) png[16 + i] = png[20 + i] = static_cast<uint8_t>(5000u >> (24 - 8 * i));
  eng::LogCapture log;
  EXPECT_FALSE(eng::Texture::Decode(png.data(), png.size()));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "picture: is 5000 x 5000 pixels, larger than the 8192 per side and 16777216 pixels allowed");
  EXPECT_FALSE(eng::Texture::DecodeLater(png));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1], log.lines()[0]);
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
      {"cube", eng::Primitives::Cube()},
      {"sphere", eng::Primitives::Sphere()},
      {"quad", eng::Primitives::Quad()},
      {"plane", eng::Primitives::Plane()},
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
