#include <gtest/gtest.h>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"

namespace {

using eng::Image;
using eng::ImageCodec;

Image Checker(int w, int h) {
  Image im{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &im.rgba[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 16);
      p[1] = uint8_t(y * 16);
      p[2] = (x + y) % 2 ? 255 : 0;
      p[3] = uint8_t(128 + x);
    }
  return im;
}

// Writes a big-endian number into the IHDR (stb does not check PNG CRCs, so the header can lie).
void SetIhdrSize(std::vector<uint8_t>& png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = uint8_t(w >> (24 - 8 * i));
    png[20 + i] = uint8_t(h >> (24 - 8 * i));
  }
}

TEST(ImageCodec, RoundTripsPixelsExactlyAndDeterministically) {
  Image im = Checker(13, 7);
  auto png = ImageCodec::EncodePng(im);
  EXPECT_EQ(png, ImageCodec::EncodePng(im));
  auto back = ImageCodec::DecodePng(png, "checker");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 13);
  EXPECT_EQ(back->height, 7);
  EXPECT_EQ(back->rgba, im.rgba);
}

TEST(ImageCodec, RefusesPicturesOverTheCapBeforeDecoding) {
  auto png = ImageCodec::EncodePng(Checker(16, 16));
  eng::LogCapture log;
  EXPECT_FALSE(ImageCodec::DecodePng(png, "small cap", eng::ImageCaps{64, 255}));
  EXPECT_TRUE(log.Contains("picture small cap: is 16 x 16 pixels, larger than"));

  // A 16-pixel picture whose header claims 60000 x 60000: refused from the header alone.
  log.Clear();
  auto lying = png;
  SetIhdrSize(lying, 60000, 60000);
  EXPECT_FALSE(ImageCodec::DecodePng(lying, "liar"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("picture liar: ")) << log.lines()[0];

  // Within each side but over the pixel count.
  log.Clear();
  SetIhdrSize(lying, 8000, 8000);
  EXPECT_FALSE(ImageCodec::DecodePng(lying, "wide"));
  EXPECT_TRUE(log.Contains("is 8000 x 8000 pixels, larger than the 8192 per side and 16777216 pixels allowed"));
}

TEST(ImageCodec, RefusesWhatIsNotAWholePng) {
  auto png = ImageCodec::EncodePng(Checker(32, 32));
  std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
  std::vector<uint8_t> jpegLike = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;
  } cases[] = {{"empty", {}, "is not a PNG file"},
               {"jpeg", jpegLike, "is not a PNG file"},
               {"cut", cut, "cannot be decoded"},
               {"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), "unreadable header"}};
  for (const auto& c : cases) {
    eng::LogCapture log;
    EXPECT_FALSE(ImageCodec::DecodePng(c.bytes, c.name)) << c.name;
    EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
  }
}

}  // namespace
