// What the canvas hands the renderer: triangles in screen pixels, nine-slices, fills, alpha groups, the
// mask's stencil steps and drawing order.
#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasDrawBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

class CanvasDraw : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = UiFactory::CreateCanvas("Canvas");
  }
  // Returns the canvas's own list, not a copy, so the next Build changes what an earlier result
  // shows.
  const UiDrawList& Build() {
    CanvasDrawBuilder::Build(*canvas);
    return canvas->drawList();
  }
  // Area covered by the list's triangles (screen pixels squared).
  static float Area(const UiDrawList& l, uint32_t first, uint32_t count) {
    float a = 0;
    for (uint32_t i = first; i + 2 < first + count + 1 && i + 2 < l.indices.size(); i += 3) {
      const Vec2 p0 = l.vertices[l.indices[i]].position, p1 = l.vertices[l.indices[i + 1]].position,
                 p2 = l.vertices[l.indices[i + 2]].position;
      // Half the cross product of two edges is the triangle's area, and the absolute value makes
      // the winding irrelevant. Overlapping triangles count twice, so a fill that draws some part
      // double comes out too large.
      a += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    return a;
  }
  static std::vector<float> Xs(const UiDrawList& l) {
    std::vector<float> xs;
    for (auto& v : l.vertices) xs.push_back(v.position.x);
    // Sorted first because unique merges only neighbours; the columns then also come out from left
    // to right. Corners shared by several quads collapse into one entry.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }),
             xs.end());
    return xs;
  }
  Canvas* canvas = nullptr;
};

std::shared_ptr<Sprite> RoundedCard() {
  auto tex = std::make_shared<Texture>(64, 64, Color{1, 1, 1, 1});
  return std::make_shared<Sprite>(tex, Rect{0, 0, 64, 64}, Vec2(0.5f), 100.0f, Vec4(16, 16, 16, 16));
}

TEST_F(CanvasDraw, NineSliceKeepsTheBorderAtItsSizeAndStretchesTheMiddle) {
  GameObject* go = Box("Card", canvas->transform(), Vec2(0), Vec2(300, 100));
  auto* img = go->GetComponent<Image>();
  img->SetSprite(RoundedCard());
  img->SetType(Image::Type::Sliced);
  const UiDrawList& l = Build();
  ASSERT_EQ(l.commands.size(), 1u);
  EXPECT_EQ(l.commands[0].texture, img->sprite()->texture().get());
  // Nine quads of two triangles, six indices each.
  EXPECT_EQ(l.indices.size(), 9u * 6);
  // 300 units on a half-size screen: 150 pixels centred on 270, the 16-pixel border 8 pixels wide.
  const std::vector<float> xs = Xs(l);
  // Four columns bound three strips: 270 - 75 = 195, 8 further in is 203, and the right side
  // mirrors them at 337 and 345.
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_NEAR(xs[0], 195, 1e-3f);
  EXPECT_NEAR(xs[1], 203, 1e-3f);
  EXPECT_NEAR(xs[2], 337, 1e-3f);
  EXPECT_NEAR(xs[3], 345, 1e-3f);
  // The corner's texture coordinates are exactly the border's share of the picture.
  float minU = 1;
  // Leaves out the outer edge at 0, so the minimum is the inner edge of the left border.
  for (auto& v : l.vertices)
    if (v.uv.x > 0) minU = std::min(minU, v.uv.x);
  EXPECT_NEAR(minU, 16.0f / 64.0f, 1e-6f);

  // Smaller than its borders: the borders shrink evenly, nothing turns inside out.
  Rt(go)->SetSizeDelta(Vec2(20, 100));
  // 20 units are 10 pixels, from 265 to 275, while two borders of 8 would need 16 and cross.
  const std::vector<float> small = Xs(Build());
  EXPECT_NEAR(small.front(), 265, 1e-3f);
  EXPECT_NEAR(small.back(), 275, 1e-3f);
  img->SetFillCenter(false);
  EXPECT_LT(Build().indices.size(), 9u * 6);
}

TEST_F(CanvasDraw, FillsCoverTheirShareOfTheRectangle) {
  GameObject* go = Box("Bar", canvas->transform(), Vec2(0), Vec2(400, 200));  // 200 × 100 pixels
  auto* img = go->GetComponent<Image>();
  img->SetType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
  };
  const Case cases[] = {{Image::FillMethod::Horizontal, Image::Left, 0.5f},
                        {Image::FillMethod::Vertical, Image::Top, 0.3f},
                        {Image::FillMethod::Radial360, Image::RadialTop, 0.25f},
                        {Image::FillMethod::Radial360, Image::RadialBottom,
                         0.625f},  // whole eighths of the turn are exact shares
                        {Image::FillMethod::Radial360, Image::RadialLeft, 1.0f}};
  for (const Case& c : cases) {
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillAmount(c.amount);
    const UiDrawList& l = Build();
    SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " amount " << c.amount);
    ASSERT_FALSE(l.commands.empty());
    // The whole is 20,000 square pixels. The triangle between the centre, an edge's middle and a
    // corner is 100 × 50 / 2 = 2,500, an eighth, so 0.625 of a turn should cover five of them,
    // 12,500.
    EXPECT_NEAR(Area(l, 0, static_cast<uint32_t>(l.indices.size())), 200 * 100 * c.amount, 1.0f);
  }
  img->SetFillAmount(0);
  EXPECT_TRUE(Build().indices.empty());
}

TEST_F(CanvasDraw, AlphaGroupsMultiplyAndHiddenThingsDrawNothing) {
  GameObject* panel = UiFactory::CreateStretched("Panel", canvas->transform());
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* a = Box("A", panel->transform(), Vec2(0), Vec2(100, 100));
  a->GetComponent<Image>()->SetColor(Color{1, 0, 0, 0.5f});
  const UiDrawList& l = Build();
  ASSERT_EQ(l.vertices.size(), 4u);
  // The colour's 0.5 times the group's 0.5 is 0.25, or 63.75 of 255, which is rounded to 64;
  // cutting it off would give 63.
  EXPECT_EQ(l.vertices[0].color, (Color32{255, 0, 0, 64}));
  GameObject* inner = UiFactory::CreateStretched("Inner", panel->transform());
  auto* ig = inner->AddComponent<CanvasGroup>();
  ig->SetIgnoreParentGroups(true);
  Box("B", inner->transform(), Vec2(0), Vec2(100, 100));
  // B is drawn last, so the last vertex is its own. Multiplying by Panel's 0.5 would give about
  // 128 here.
  EXPECT_EQ(Build().vertices.back().color.a, 255) << "a group that ignores its parents starts afresh";

  ig->SetAlpha(0);
  a->SetActive(false);
  EXPECT_TRUE(Build().vertices.empty());
  a->SetActive(true);
  a->GetComponent<Image>()->SetEnabled(false);
  EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(CanvasDraw, SiblingOrderIsDrawingOrder) {
  GameObject* a = Box("A", canvas->transform(), Vec2(0), Vec2(100, 100));
  GameObject* b = Box("B", canvas->transform(), Vec2(0), Vec2(100, 100));
  a->GetComponent<Image>()->SetColor(Color{1, 0, 0, 1});
  b->GetComponent<Image>()->SetColor(Color{0, 0, 1, 1});
  // Both boxes cover the same place, so the last vertices belong to the one on top.
  EXPECT_EQ(Build().vertices.back().color.b, 255);
  Rt(a)->SetAsLastSibling();
  EXPECT_EQ(Build().vertices.back().color.r, 255);
  EXPECT_EQ(canvas->drawList().sortingOrder, 0);
  EXPECT_EQ(canvas->drawList().referenceWidth, 540);
}

TEST_F(CanvasDraw, HolesAreCutJustBeforeTheMaskedLayerWhichDrawsOutsideThem) {
  Box("Under", canvas->transform(), Vec2(0), Vec2(1080, 1920));
  // Created before the holes, so in plain sibling order it would be drawn ahead of them; the
  // builder has to bring their stencil steps forward.
  GameObject* overlay = UiFactory::CreateStretched("(Image)Masked", canvas->transform());
  auto* dark = overlay->AddComponent<Image>();
  dark->SetColor(Color{0, 0, 0, 0.6f});
  dark->SetMaskRole(MaskRole::Masked);
  GameObject* h1 = Box("(Image)Mask1", canvas->transform(), Vec2(-200, 300), Vec2(200, 200));
  GameObject* h2 = Box("(Image)Mask2", canvas->transform(), Vec2(200, -300), Vec2(200, 200));
  for (GameObject* h : {h1, h2}) {
    h->GetComponent<Image>()->SetMaskRole(MaskRole::Hole);
    h->GetComponent<Image>()->SetColor(Color{1, 1, 1, 0});  // holes are often invisible themselves
  }
  const UiDrawList& l = Build();
  // Under, one push for each hole, then the overlay.
  ASSERT_EQ(l.commands.size(), 4u);
  EXPECT_EQ(l.commands[0].mask, UiMaskOp::None);  // what lies under the overlay
  for (int i : {1, 2}) {
    EXPECT_EQ(l.commands[i].mask, UiMaskOp::Push);
    // Both holes use the same reference, since they lie side by side and do not nest; the overlay
    // is tested against that one value.
    EXPECT_EQ(l.commands[i].stencilRef, 1);
    EXPECT_FALSE(l.commands[i].writeColor);
    // Alpha 0 must not make the builder skip a hole, or nothing would be cut.
    EXPECT_EQ(l.vertices[l.indices[l.commands[i].firstIndex]].color, (Color32{255, 255, 255, 255}))
        << "only the hole's shape counts, not its colour";
  }
  EXPECT_EQ(l.commands[3].mask, UiMaskOp::Outside);
  EXPECT_EQ(l.commands[3].stencilRef, 1);

  // One hole hidden: one push.
  h2->SetActive(false);
  EXPECT_EQ(Build().commands.size(), 3u);
}

TEST_F(CanvasDraw, TextAtItsNaturalScaleLandsOnWholePixels) {
  uitest::TestFont();
  // The offset of 0.3 and 0.7 units is 0.15 and 0.35 pixels here, so the glyphs would miss whole
  // pixels unless the builder snapped them.
  GameObject* go = UiFactory::CreateElement("(Text)Label", canvas->transform(), Vec2(0.5f), Vec2(0.5f),
                                            Vec2(0.3f, 0.7f), Vec2(800, 200));
  auto* text = go->AddComponent<Text>();
  text->SetText("Stage 1 りんご");
  const UiDrawList& l = Build();
  ASSERT_FALSE(l.vertices.empty());
  EXPECT_EQ(l.commands[0].texture, text->activeFont()->atlas().get());
  for (auto& v : l.vertices) {
    EXPECT_EQ(v.position.x, std::round(v.position.x));
    EXPECT_EQ(v.position.y, std::round(v.position.y));
  }
  // Turned, it follows the transform instead.
  Rt(go)->SetLocalEulerAngles(Vec3(0, 0, 10));
  bool fractional = false;
  // Some corners may fall on whole pixels by chance, so one that does not is enough. The loop can
  // run over the result directly because Build returns a reference, not a temporary.
  for (auto& v : Build().vertices) fractional |= v.position.x != std::round(v.position.x);
  EXPECT_TRUE(fractional);
}

}  // namespace
