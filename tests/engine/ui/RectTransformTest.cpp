// Layout of anchored rectangles and the canvas's fit to the screen.
#include <cmath>

#include "engine/core/Lifetime.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

class RectLayout : public uitest::UiTest {};

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(RectLayout, CanvasScalesTheReferenceLayoutToTheScreen) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  const Case cases[] = {
      {540, 960, 0.5f, 0.5f},  // exactly half of 1080 × 1920
      {1080, 1920, 0.0f, 1.0f},
      {1080, 2400, 0.0f, 1.0f},              // a tall phone matched on width keeps the width
      {1080, 2400, 1.0f, 1.25f},             // matched on height keeps the height
      {1080, 2400, 0.5f, std::sqrt(1.25f)},  // a blend is the geometric mean
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    canvas->SetMatchWidthOrHeight(c.match);
    canvas->Refresh();
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    auto corners = canvas->rectTransform()->GetWorldCorners();
    ExpectNear(Vec2(corners[0]), Vec2(0, 0), 1e-2f);
    ExpectNear(Vec2(corners[2]), Vec2(c.w, c.h), 1e-2f);
    DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(RectLayout, AnchorsAndPivotPlaceTheRectangleInScreenPixels) {
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");  // 1080 × 1920 units on 540 × 960 pixels
  Transform* root = canvas->transform();
  // A 200 × 100 box anchored to the top-right corner, pivot at its own top-right, 48 units in.
  GameObject* box =
      UiFactory::CreateElement("Box", root, Vec2(1, 1), Vec2(1, 1), Vec2(-48, -48), Vec2(200, 100));
  Rt(box)->SetPivot(Vec2(1, 1));
  auto c = Rt(box)->GetWorldCorners();
  ExpectNear(Vec2(c[2]), Vec2(540 - 24, 960 - 24));  // top-right: 48 units = 24 pixels in
  ExpectNear(Vec2(c[0]), Vec2(540 - 24 - 100, 960 - 24 - 50));

  // Stretched on x with 48-unit margins, 300 high at the bottom.
  GameObject* bar =
      UiFactory::CreateElement("Bar", root, Vec2(0, 0), Vec2(1, 0), Vec2(0, 150), Vec2(-96, 300));
  auto b = Rt(bar)->GetWorldCorners();
  ExpectNear(Vec2(b[0]), Vec2(24, 0));
  ExpectNear(Vec2(b[2]), Vec2(540 - 24, 150));
  ExpectNear(Rt(bar)->size(), Vec2(1080 - 96, 300));
}

TEST_F(RectLayout, StretchedChildrenFollowTheirParentAndKeepTheirAnchoredPosition) {
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");
  GameObject* panel =
      UiFactory::CreateElement("Panel", canvas->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 400));
  GameObject* fill = UiFactory::CreateStretched("Fill", panel->transform());
  GameObject* corner = UiFactory::CreateElement("Corner", fill->transform(), Vec2(0, 0), Vec2(0, 0),
                                                Vec2(10, 20), Vec2(50, 50));
  Rt(panel)->SetSizeDelta(Vec2(600, 200));
  ExpectNear(Rt(fill)->size(), Vec2(600, 200));
  // The corner element keeps its offset from the lower-left of the resized fill.
  ExpectNear(Vec2(Rt(corner)->localPosition()), Vec2(-300 + 10, -100 + 20));
  ExpectNear(Rt(corner)->anchoredPosition(), Vec2(10, 20));

  // The window changes: the canvas refits and everything inside keeps its proportions.
  Screen::SetSize(1080, 1920);
  canvas->Refresh();
  auto c = Rt(corner)->GetWorldCorners();
  ExpectNear(Vec2(c[0]), Vec2(540 - 300 + 10 - 25, 960 - 100 + 20 - 25));
}

TEST_F(RectLayout, MovingToAnotherParentReanchorsAndDirectPlacementMovesTheAnchoredPosition) {
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");
  GameObject* left = UiFactory::CreateElement("Left", canvas->transform(), Vec2(0.5f), Vec2(0.5f),
                                              Vec2(-200, 0), Vec2(200, 200));
  GameObject* right = UiFactory::CreateElement("Right", canvas->transform(), Vec2(0.5f), Vec2(0.5f),
                                               Vec2(200, 0), Vec2(400, 400));
  GameObject* item =
      UiFactory::CreateElement("Item", left->transform(), Vec2(0, 0), Vec2(0, 0), Vec2(5, 5), Vec2(10, 10));
  ExpectNear(Vec2(Rt(item)->localPosition()), Vec2(-100 + 5, -100 + 5));

  Rt(item)->SetParent(Rt(right), false);  // the way a panel is put under a canvas
  ExpectNear(Rt(item)->anchoredPosition(), Vec2(5, 5));
  ExpectNear(Vec2(Rt(item)->localPosition()), Vec2(-200 + 5, -200 + 5));

  // A style that writes the local position (the slide-out position of a screen) moves the anchors' offset.
  Rt(item)->SetLocalPosition(Vec3(0, -1920, 0));
  ExpectNear(Rt(item)->anchoredPosition(), Vec2(200, -1720));
  // And the world position survives a re-parent that keeps it.
  const Vec3 world = Rt(item)->position();
  Rt(item)->SetParent(Rt(left), true);
  ExpectNear(Vec2(Rt(item)->position()), Vec2(world));
}

TEST_F(RectLayout, CopiesKeepTheirLayoutAndTurnedRectanglesHitTestInTheirOwnPlane) {
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");
  auto tmpl = GameObject::CreateDetached("Template");
  auto* trt = tmpl->UseTransform<RectTransform>();
  trt->SetAnchors(Vec2(0, 1), Vec2(0, 1));
  trt->SetPivot(Vec2(0, 1));
  trt->SetAnchoredPosition(Vec2(48, -48));
  trt->SetSizeDelta(Vec2(300, 100));
  GameObject* copy = Instantiate(*tmpl, canvas->transform());
  auto c = Rt(copy)->GetWorldCorners();
  ExpectNear(Vec2(c[1]), Vec2(24, 960 - 24));  // upper-left, 48 units in from the top-left

  GameObject* turned = UiFactory::CreateElement("Turned", canvas->transform(), Vec2(0.5f), Vec2(0.5f),
                                                Vec2(0), Vec2(400, 100));
  Rt(turned)->SetLocalEulerAngles(Vec3(0, 0, 90));  // now 100 wide and 400 tall on screen (in units)
  EXPECT_TRUE(Rt(turned)->ContainsScreenPoint(Vec2(270, 480 + 90)));
  EXPECT_FALSE(Rt(turned)->ContainsScreenPoint(Vec2(270 + 90, 480)));
}

}  // namespace
