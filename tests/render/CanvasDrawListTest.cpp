// The renderer's canvas path on hand-built draw lists: pixel placement with the origin at the bottom-left,
// textures, clip rectangles, lists in sorting order, and the stencil mask that cuts holes out of a
// darkening overlay. The canvas's own scenes (engine/ui) build on the same path.
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "tests/render/RenderTestSupport.h"

namespace mtest {
namespace {

using eng::Color32;
using eng::UiDrawCommand;
using eng::UiDrawList;
using eng::UiMaskOp;
using eng::Vec2;

class CanvasDrawList : public RenderTest {
 protected:
  void Show(std::vector<const UiDrawList*> lists) {
    eng::Graphics::SetCanvasSource(
        [lists](std::vector<const UiDrawList*>& out) { out.insert(out.end(), lists.begin(), lists.end()); });
  }
  static uint32_t Rgb(const Picture& p, int x, int yFromBottom) {
    return p.At(x, p.height - 1 - yFromBottom) >> 8;
  }
  /// The window with one 256-pixel quad of picture `t`, tinted.
  Picture DrawPicture(const eng::Texture* t, Color32 tint = Color32{255, 255, 255, 255}) {
    UiDrawList list;
    UiDrawCommand cmd;
    cmd.texture = t;
    list.AddQuad(cmd, Vec2(100, 100), Vec2(356, 356), Vec2(0), Vec2(1), tint);
    Show({&list});
    return Draw();
  }
};

// A round spot: opaque inside the circle, transparent outside (the holes' shape).
std::shared_ptr<eng::Texture> Spot() {
  constexpr int n = 64;
  auto t = std::make_shared<eng::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      t->SetPixel(x, y, eng::Color{1, 1, 1, dx * dx + dy * dy < (n / 2.0f) * (n / 2.0f) ? 1.0f : 0.0f});
    }
  return t;
}

TEST_F(CanvasDrawList, PlacesQuadsInPixelsFromTheBottomLeft) {
  UiDrawList list;
  const Color32 red{250, 40, 40, 255};
  list.AddQuad(UiDrawCommand{}, Vec2(10, 20), Vec2(60, 80), Vec2(0), Vec2(1), red);
  Show({&list});
  const Picture p = Draw();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(Rgb(p, 10, 20), 0xFA2828u);
  EXPECT_EQ(Rgb(p, 59, 79), 0xFA2828u);
  EXPECT_EQ(Rgb(p, 60, 50), 0x000000u) << "one past the right edge";
  EXPECT_EQ(Rgb(p, 30, 19), 0x000000u) << "one below the bottom edge";
}

TEST_F(CanvasDrawList, ListsDrawInSortingOrderAndClipRectanglesCut) {
  UiDrawList back, front;
  back.sortingOrder = 0;
  front.sortingOrder = 5;
  back.AddQuad(UiDrawCommand{}, Vec2(0, 0), Vec2(200, 200), Vec2(0), Vec2(1), Color32{0, 0, 255, 255});
  UiDrawCommand clipped;
  clipped.clip = true;
  clipped.clipX = 50;
  clipped.clipY = 50;
  clipped.clipWidth = 50;
  clipped.clipHeight = 50;
  front.AddQuad(clipped, Vec2(0, 0), Vec2(200, 200), Vec2(0), Vec2(1), Color32{0, 255, 0, 255});
  Show({&front, &back});  // given front first: the sorting order must still put it on top
  const Picture p = Draw();
  EXPECT_EQ(Rgb(p, 75, 75), 0x00FF00u);
  EXPECT_EQ(Rgb(p, 25, 25), 0x0000FFu) << "outside the clip rectangle the back list shows";
  EXPECT_EQ(Rgb(p, 120, 75), 0x0000FFu);
}

TEST_F(CanvasDrawList, MaskCutsTwoHolesOutOfTheOverlay) {
  auto spot = Spot();
  UiDrawList list;
  // The screen under the overlay: a cream card.
  list.AddQuad(UiDrawCommand{}, Vec2(0, 0), Vec2(540, 960), Vec2(0), Vec2(1), Color32{255, 248, 236, 255});
  UiDrawCommand hole;
  hole.texture = spot.get();
  hole.mask = UiMaskOp::Push;
  hole.stencilRef = 1;
  hole.writeColor = false;
  list.AddQuad(hole, Vec2(100, 600), Vec2(260, 760), Vec2(0), Vec2(1), Color32{});
  list.AddQuad(hole, Vec2(300, 200), Vec2(460, 360), Vec2(0), Vec2(1), Color32{});
  UiDrawCommand overlay;
  overlay.mask = UiMaskOp::Outside;
  overlay.stencilRef = 1;
  list.AddQuad(overlay, Vec2(0, 0), Vec2(540, 960), Vec2(0), Vec2(1), Color32{0, 0, 0, 160});
  Show({&list});
  const Picture p = Draw();
  EXPECT_EQ(Rgb(p, 180, 680), 0xFFF8ECu) << "inside the first hole the card shows untouched";
  EXPECT_EQ(Rgb(p, 380, 280), 0xFFF8ECu) << "inside the second hole";
  EXPECT_NE(Rgb(p, 104, 604), 0xFFF8ECu) << "the spot's transparent corner is not a hole";
  EXPECT_NE(Rgb(p, 270, 480), 0xFFF8ECu) << "between the holes the overlay darkens";
  ExpectMatchesReference(p, "drawlist_mask_two_holes");
}

// A picture kept as its PNG file draws as the decoded picture does, holds no pixels before its first draw
// nor after it, and draws the same again in a window made anew (a new GL context decodes it once more).
TEST_F(CanvasDrawList, APictureDecodedLaterDrawsLikeTheDecodedOneAndKeepsNoPixels) {
  auto spot = Spot();
  spot->SetPixel(20, 12, eng::Color{1, 0, 0, 1});  // a mark that shows which way up it is
  const std::vector<uint8_t> png =
      eng::PngCodec::Encode(spot->width(), spot->height(), spot->pixels().data());
  auto later = eng::Texture::DecodeLater(png);
  ASSERT_TRUE(later);
  EXPECT_FALSE(later->pixelsInMemory());
  auto draw = [&](const eng::Texture* t) { return DrawPicture(t); };
  const Picture eager = draw(spot.get());
  ASSERT_FALSE(eager.empty());
  const Picture first = draw(later.get());
  EXPECT_EQ(first.rgba, eager.rgba);
  EXPECT_FALSE(later->pixelsInMemory()) << "let go once on the GPU";
  EXPECT_FALSE(later->pixelsReleased()) << "the file still has them";

  ASSERT_TRUE(ReopenWindow());
  EXPECT_EQ(draw(later.get()).rgba, eager.rgba);
  EXPECT_FALSE(later->pixelsInMemory());
}

// A glyph atlas keeps one coverage byte a pixel; drawn tinted, it shows exactly what a white picture with
// that alpha shows, also after rows of it change and after it grows (a new size on the GPU).
TEST_F(CanvasDrawList, ACoveragePictureDrawsLikeAWhitePictureWithThatAlpha) {
  constexpr int kSide = 64;
  auto coverage = eng::Texture::Coverage(kSide, kSide);
  auto rgba = std::make_shared<eng::Texture>(kSide, kSide, eng::Color{1, 1, 1, 0});
  auto paint = [&](int from, int side) {
    std::vector<uint8_t> block(static_cast<size_t>(side) * side);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>((i * 37 + from) % 256);
    coverage->SetPixels(eng::PixelRect{from, from / 2, side, side}, block.data());
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        rgba->SetPixel(from + x, from / 2 + y, eng::Color{1, 1, 1, block[y * side + x] / 255.0f});
  };
  auto draw = [&](const eng::Texture* t) { return DrawPicture(t, Color32{58, 51, 44, 255}); };
  paint(4, 24);
  const Picture wanted = draw(rgba.get());
  ASSERT_FALSE(wanted.empty());
  EXPECT_EQ(draw(coverage.get()).rgba, wanted.rgba);
  EXPECT_EQ(coverage->pixels().size(), static_cast<size_t>(kSide) * kSide);
  EXPECT_FLOAT_EQ(coverage->GetPixel(4, 2).r, 1.0f);

  paint(30, 20);  // a few rows sent again
  const Picture changed = draw(rgba.get());
  EXPECT_NE(changed.rgba, wanted.rgba);
  EXPECT_EQ(draw(coverage.get()).rgba, changed.rgba);

  // Twice as tall, the old rows kept at the top.
  std::vector<uint8_t> taller(coverage->pixels());
  taller.resize(taller.size() * 2, 0);
  coverage->Reset(kSide, kSide * 2, std::move(taller));
  std::vector<uint8_t> tallerRgba(rgba->pixels());
  tallerRgba.resize(tallerRgba.size() * 2, 0);
  rgba->Reset(kSide, kSide * 2, std::move(tallerRgba));
  EXPECT_EQ(draw(coverage.get()).rgba, draw(rgba.get()).rgba);
}

}  // namespace
}  // namespace mtest
