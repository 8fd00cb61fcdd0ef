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
  EXPECT_TRUE(
      log.Contains("is 8000 x 8000 pixels, larger than the 8192 per side and 16777216 pixels allowed"));
}

TEST(ImageCodec, APictureWithoutPixelsIsCalledEmptyNotTooLarge) {
  const struct {
    uint32_t w, h;
    const char* line;
  } cases[] = {
      {0, 0, "picture empty: is 0 x 0 pixels; a picture needs at least one pixel per side"},
      {0, 16, "picture empty: is 0 x 16 pixels; a picture needs at least one pixel per side"},
      {16, 0, "picture empty: is 16 x 0 pixels; a picture needs at least one pixel per side"},
  };
  for (const auto& c : cases) {
    auto png = ImageCodec::EncodePng(Checker(16, 16));
    SetIhdrSize(png, c.w, c.h);
    eng::LogCapture log;
    EXPECT_FALSE(ImageCodec::DecodePng(png, "empty"));
    ASSERT_EQ(log.lines().size(), 1u) << c.line;
    EXPECT_EQ(log.lines()[0], c.line);
  }
}

// A deflate stream in fixed Huffman codes: one zero byte, then `copies` back-references of 258 bytes
// each, so a few hundred kilobytes inflate to tens of megabytes.
std::vector<uint8_t> ZlibBomb(size_t copies) {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t value, int n) {  // least significant bit first
    for (int i = 0; i < n; ++i) {
      acc |= ((value >> i) & 1u) << bits;
      if (++bits == 8) out.push_back(uint8_t(acc)), acc = 0, bits = 0;
    }
  };
  auto code = [&](uint32_t c, int n) {  // Huffman codes go most significant bit first
    for (int i = n - 1; i >= 0; --i) put((c >> i) & 1u, 1);
  };
  put(1, 1);      // last block
  put(1, 2);      // fixed Huffman codes
  code(0x30, 8);  // literal 0
  for (size_t i = 0; i < copies; ++i) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  code(0, 7);  // end of block
  put(0, 7);
  out.insert(out.end(), {0, 0, 0, 0});  // adler32, never reached
  return out;
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  for (int i = 3; i >= 0; --i) png.push_back(uint8_t(data.size() >> (8 * i)));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  png.insert(png.end(), {0, 0, 0, 0});  // CRC, which the decoder does not check
}

TEST(ImageCodec, ACompressedBombInASmallPictureCannotExhaustMemory) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Chunk(png, "IHDR", {0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0});  // 16 x 16 RGBA
  Chunk(png, "IDAT", ZlibBomb(200000));                           // ~50 MB once inflated
  Chunk(png, "IEND", {});
  ASSERT_LT(png.size(), 400000u);
  eng::LogCapture log;
  EXPECT_FALSE(ImageCodec::DecodePng(png, "bomb"));
  EXPECT_TRUE(log.Contains("picture bomb: cannot be decoded (outofmem)")) << log.lines().at(0);
  // The budget is per decode: an honest picture right after still decodes.
  EXPECT_TRUE(ImageCodec::DecodePng(ImageCodec::EncodePng(Checker(64, 64)), "honest"));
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

// Halving a picture: each new pixel is the mean of what it covers, colour weighted by alpha, and an odd
// side's last pixel covers its share (1.5 old pixels at one halving), so the picture still fills the same
// texture coordinates.
TEST(ImageCodec, ReducedPicturesKeepEdgeColoursAndCoverOddSidesWhole) {
  using Px = std::vector<uint8_t>;
  struct Case {
    const char* what;
    int width, height, levels;
    Px in;
    int outWidth, outHeight;
    Px out;
  };
  // One case a row or two.
  // clang-format off
  const Case cases[] = {
      {"an opaque red pixel beside a transparent black one keeps its red, only alpha halves",
       2, 1, 1, {255, 0, 0, 255, 0, 0, 0, 0}, 1, 1, {255, 0, 0, 128}},
      {"2 x 2 blocks of an even picture are plain means",
       4, 2, 1,
       {10, 0, 0, 255, 20, 0, 0, 255, 100, 0, 0, 255, 100, 0, 0, 255,
        30, 0, 0, 255, 40, 0, 0, 255, 100, 0, 0, 255, 100, 0, 0, 255},
       2, 1, {25, 0, 0, 255, 100, 0, 0, 255}},
      {"a 3-wide row: 1.5 old pixels under each new one",
       3, 1, 1, {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255}, 2, 1, {170, 170, 170, 255, 0, 0, 0, 255}},
      {"a 5-wide row at a quarter: 2.5 old pixels under each new one",
       5, 1, 2,
       {200, 0, 0, 255, 200, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255},
       2, 1, {160, 0, 0, 255, 0, 0, 0, 255}},
      {"a transparent block keeps its plain colour",
       2, 2, 1, {100, 50, 0, 0, 100, 50, 0, 0, 100, 50, 0, 0, 100, 50, 0, 0}, 1, 1, {100, 50, 0, 0}},
      {"a single pixel stays one pixel", 1, 1, 3, {1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}},
      {"no halving leaves the picture as it was", 2, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1,
       {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  // clang-format on
  for (const Case& c : cases) {
    eng::Image in;
    in.width = c.width;
    in.height = c.height;
    in.rgba = c.in;
    const eng::Image out = eng::ImageCodec::Reduce(in, c.levels);
    EXPECT_EQ(out.width, c.outWidth) << c.what;
    EXPECT_EQ(out.height, c.outHeight) << c.what;
    EXPECT_EQ(out.rgba, c.out) << c.what;
  }
  eng::Image wrong;
  wrong.width = 2;
  wrong.height = 2;
  wrong.rgba.assign(3, 0);
  EXPECT_TRUE(eng::ImageCodec::Reduce(wrong, 1).rgba.empty()) << "a buffer that does not fit its size";
}

}  // namespace
