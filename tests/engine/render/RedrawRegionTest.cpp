// The part of the window a frame redraws: what changed since the picture shown, found from the items'
// identities, digests and places on screen; anything that changes the whole view draws the whole window.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/detail/RedrawRegion.h"

namespace {

using eng::detail::PixelRect;

constexpr int kW = 540, kH = 960;
constexpr char kOwners[4] = {};  // the addresses stand for the cubes' renderers

// A camera 10 units back looking along +z at four unit cubes, each with its own material; `order` lists
// which cubes are drawn, in drawing order.
struct Frame {
  std::shared_ptr<eng::Mesh> cube = eng::Primitives::Cube(1.0f);
  eng::Material materials[4] = {eng::Material("Standard"), eng::Material("Standard"),
                                eng::Material("Standard"), eng::Material("Standard")};
  eng::Vec3 places[4] = {eng::Vec3(-2, 2, 0), eng::Vec3(2, 2, 0), eng::Vec3(-2, -2, 0),
                         eng::Vec3(0.3f, 0, 0)};
  std::vector<int> order = {0, 1, 2, 3};
  eng::detail::CameraPass pass;
  std::vector<const eng::UiDrawList*> lists;

  Frame() {
    pass.viewportWidth = kW;
    pass.viewportHeight = kH;
    pass.view.view = glm::lookAtLH(eng::Vec3(0, 0, -10), eng::Vec3(0), eng::Vec3(0, 1, 0));
    pass.view.projection = glm::perspectiveLH(glm::radians(60.0f), float(kW) / kH, 0.1f, 100.0f);
    pass.view.viewProjection = pass.view.projection * pass.view.view;
  }
  eng::DrawItem Item(int i) const {
    eng::DrawItem d;
    d.mesh = cube.get();
    d.material = &materials[i];
    d.model = glm::translate(eng::Mat4(1.0f), places[i]);
    d.renderer = reinterpret_cast<const eng::Renderer*>(&kOwners[i]);  // stands for one renderer per cube
    return d;
  }
  PixelRect Rect(int i) const { return eng::detail::RedrawRegion::ScreenRect(pass, Item(i)); }
  PixelRect Take(eng::detail::RedrawRegion& region, bool keptLast = true) const {
    std::vector<eng::DrawItem> items;
    for (int i : order) items.push_back(Item(i));
    std::vector<const eng::DrawItem*> sorted;
    for (const eng::DrawItem& d : items) sorted.push_back(&d);
    region.Begin(kW, kH);
    region.AddPass(pass, items, sorted);
    region.AddUi(lists);
    return region.Take(keptLast);
  }
};

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST(RedrawRegion, AnItemLandsWhereItsBoxIsSeen) {
  Frame f;
  const PixelRect centre = f.Rect(3);
  // A unit cube 9.5 to 10.5 units away, 60 degrees seen over 960 pixels (831 pixels per unit at 1 unit):
  // about 90 pixels wide, 25 right of the middle.
  EXPECT_NEAR(centre.x + centre.width / 2, kW / 2 + 26, 3);
  EXPECT_NEAR(centre.y + centre.height / 2, kH / 2, 3);
  EXPECT_NEAR(centre.width, 92, 8);
  f.places[3] = eng::Vec3(0, 0, -10.2f);  // round the eye: anywhere
  EXPECT_EQ(f.Rect(3), (PixelRect{0, 0, kW, kH}));
  f.places[3] = eng::Vec3(40, 0, 0);  // off screen
  EXPECT_TRUE(f.Rect(3).empty());
}

TEST(RedrawRegion, OnlyWhatChangedIsRedrawn) {
  const PixelRect whole{0, 0, kW, kH};
  eng::RenderTexture picture(8, 8);
  eng::UiDrawList canvas;
  canvas.AddQuad(eng::UiDrawCommand{}, eng::Vec2(10, 10), eng::Vec2(60, 40), eng::Vec2(0), eng::Vec2(1),
                 eng::Color32{});
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
    // The cubes whose rectangles before and after must be covered; whole: the whole window.
    std::vector<int> covered;
    bool whole = false;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Frame&) {}, {}},
      {"a cube moves", [](Frame& f) { f.places[0].x += 0.5f; }, {0}},
      {"a cube's colour",
       [](Frame& f) {
         f.materials[1].SetColor(eng::Color{1, 0, 0, 1});
       },
       {1}},
      {"a cube goes",
       [](Frame& f) {
         f.order = {0, 1, 3};
       },
       {2}},
      {"a cube comes",
       [](Frame& f) {
         f.order = {0, 1, 2, 3, 3};
       },
       {3}},
      {"two apart swap places in the order",
       [](Frame& f) {
         f.order = {1, 0, 2, 3};
       },
       {}},
      {"the camera moves", [](Frame& f) { f.pass.view.view[3][0] += 0.1f; }, {}, true},
      {"the light", [](Frame& f) { f.pass.lighting.lightColor.r = 0.5f; }, {}, true},
      {"a canvas", [&](Frame& f) { f.lists = {&canvas}; }, {}, true},
      {"a cube shows a render texture",
       [&](Frame& f) {
         f.materials[2].SetMainTexture(std::shared_ptr<eng::Texture>(&picture, [](eng::Texture*) {}));
       },
       {},
       true},
  };
  for (const Case& c : cases) {
    eng::detail::RedrawRegion region;
    Frame f;
    EXPECT_EQ(f.Take(region), whole) << c.what << ": the first frame";
    const Frame before = {};
    c.change(f);
    const PixelRect r = f.Take(region);
    if (c.whole) {
      EXPECT_EQ(r, whole) << c.what;
      continue;
    }
    if (c.covered.empty()) {
      EXPECT_TRUE(r.empty()) << c.what;
    }
    for (int i : c.covered) {
      EXPECT_TRUE(Contains(r, before.Rect(i))) << c.what << ": where it was";
      EXPECT_TRUE(Contains(r, f.Rect(i))) << c.what << ": where it is";
    }
    EXPECT_LT(r.area(), 4L * (before.Rect(0).area() + 1)) << c.what << ": not much more than that";
    EXPECT_TRUE(f.Take(region).empty()) << c.what << ": the same again";
  }
}

TEST(RedrawRegion, OverlappingItemsDrawnInTheOtherOrderRedrawTheirOverlap) {
  eng::detail::RedrawRegion region;
  Frame f;
  f.places[1] = eng::Vec3(0.8f, 0, 0.5f);  // overlaps cube 3 on screen
  f.Take(region);
  f.order = {0, 3, 2, 1};
  const PixelRect r = f.Take(region);
  EXPECT_FALSE(r.empty());
  EXPECT_TRUE(Contains(f.Rect(1), r) || Contains(f.Rect(3), r)) << "only where they overlap";
}

TEST(RedrawRegion, APictureThatWasNotKeptIsDrawnWhole) {
  eng::detail::RedrawRegion region;
  Frame f;
  f.Take(region);
  EXPECT_TRUE(f.Take(region).empty());
  EXPECT_EQ(f.Take(region, false), (PixelRect{0, 0, kW, kH}));
  region.Forget();
  EXPECT_EQ(f.Take(region), (PixelRect{0, 0, kW, kH}));
}

}  // namespace
