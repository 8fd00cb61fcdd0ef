// The shared helpers: the hexadecimal colour rule, snapping a direction to an object's axes, canvas
// mapping, layer assignment over a whole tree, and the AR flag.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/data/StageConfig.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {

eng::Color Rgb(int r, int g, int b) {
  return eng::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

TEST(UtilityColour, HexTextsGiveOpaqueColours) {
  const eng::Color white{1, 1, 1, 1};
  EXPECT_EQ(Utility::HexToColor(""), white);
  EXPECT_EQ(Utility::HexToColor("0"), white);
  // Two digits make one channel, in the order red, green, blue: F3 is 243, AA is 170 and A1 is
  // 161.
  EXPECT_EQ(Utility::HexToColor("F3AAA1"), Rgb(243, 170, 161));
  EXPECT_EQ(Utility::HexToColor("20AFEA"), Rgb(32, 175, 234));
  EXPECT_EQ(Utility::HexToColor("20afea"), Rgb(32, 175, 234));
  EXPECT_EQ(Utility::HexToColor("000000"), Rgb(0, 0, 0));
  EXPECT_EQ(Utility::HexToColor("20AFEA80"), Rgb(32, 175, 234));  // only the first six characters count
  for (const char* colour : StageConfig::Colors) {
    if (*colour) {
      EXPECT_EQ(Utility::HexToColor(colour).a, 1.0f) << colour;
    }
  }
}

TEST(UtilityColour, TextsThatAreNotColoursGiveWhiteAndAreLogged) {
  eng::LogCapture log;
  // The five texts are too short, not hexadecimal, one digit short, led by a space and led by a
  // hash. The last two hold a good colour from the second character on, so neither sign may be
  // trimmed away. Each text logs one message.
  for (const char* bad : {"F3AA", "GGGGGG", "F3AAA", " F3AAA1", "#F3AAA1"}) {
    EXPECT_EQ(Utility::HexToColor(bad), (eng::Color{1, 1, 1, 1})) << bad;
  }
  EXPECT_EQ(log.Count("is not a RRGGBB colour; white is used"), 5);
}

TEST(UtilityDirections, TheNearestHorizontalAxisWinsAndTiesGoToTheEarlier) {
  auto board = eng::GameObject::CreateDetached("board");
  eng::Transform& t = *board->transform();
  // The object is not turned, so forward is +z and right is +x. The diagonals lie equally near to
  // two axes, and the three results give the order of preference: forward before right, right
  // before backward, backward before left.
  EXPECT_EQ(Utility::GetDirNearest({1, 0, 1}, t), eng::Vec3(0, 0, 1));   // between forward and right
  EXPECT_EQ(Utility::GetDirNearest({1, 0, -1}, t), eng::Vec3(1, 0, 0));  // between right and backward
  EXPECT_EQ(Utility::GetDirNearest({-1, 0, -1}, t), eng::Vec3(0, 0, -1));
  EXPECT_EQ(Utility::GetDirNearest({-1, 0, 0.2f}, t), eng::Vec3(-1, 0, 0));
  // A direction straight up is perpendicular to all four axes, so the first in the order wins.
  EXPECT_EQ(Utility::GetDirNearest({0, 1, 0}, t), eng::Vec3(0, 0, 1));  // all equal: forward
  t.SetEulerAngles({0, 90, 0});                                         // forward is now +x
  const eng::Vec3 snapped = Utility::GetDirNearest({0.9f, 0, 0.1f}, t);
  // The axes now come out of a rotation and carry rounding errors, hence the tolerance.
  EXPECT_NEAR(snapped.x, 1.0f, 1e-6f);
  EXPECT_NEAR(snapped.z, 0.0f, 1e-6f);
  const eng::Vec3 right = Utility::GetDirNearest({0, 0, -1}, t);  // right of a board turned to +x is -z
  EXPECT_NEAR(right.z, -1.0f, 1e-6f);
}

TEST(UtilityCanvas, ScreenPointsMapOntoTheCanvasCentre) {
  // The canvas is twice the screen in both directions. A point becomes a fraction of the screen,
  // loses one half and is multiplied by the canvas size: x = 270 gives 0.5 - 0.5 = 0, and x = 0
  // gives -0.5 * 1080 = -540. The z value is dropped.
  const eng::Vec2 canvas(1080, 1920), screen(540, 960);
  EXPECT_EQ(Utility::ScreenToCanvasPosition(canvas, {270, 480, 5}, screen), eng::Vec3(0, 0, 0));
  EXPECT_EQ(Utility::ScreenToCanvasPosition(canvas, {0, 0, 0}, screen), eng::Vec3(-540, -960, 0));
  EXPECT_EQ(Utility::ScreenToCanvasPosition(canvas, {540, 960, 0}, screen), eng::Vec3(540, 960, 0));
  // A viewport point is a fraction already: (0.75 - 0.5) * 1080 = 270 and (0.25 - 0.5) * 1920 =
  // -480.
  EXPECT_EQ(Utility::ViewportToCanvasPosition(canvas, {0.75f, 0.25f, 9}), eng::Vec3(270, -480, 0));
  // A screen without size cannot be divided by, so the result is the centre.
  EXPECT_EQ(Utility::ScreenToCanvasPosition(canvas, {10, 10, 0}, {0, 0}), eng::Vec3(0, 0, 0));
}

TEST(UtilityLayers, BothWaysPutTheWholeTreeInactiveObjectsIncludedOnTheLayer) {
  for (auto set : {&Utility::SetObjectAlllayer, &Utility::SetLayer}) {
    auto root = eng::GameObject::CreateDetached("root");
    auto* a = eng::GameObject::Create("a", root->transform());
    auto* b = eng::GameObject::Create("b", a->transform());
    auto* c = eng::GameObject::Create("c", root->transform());
    // The inactive object has a child, so a walk that skipped inactive objects would miss both.
    a->SetActive(false);
    set(root.get(), 5);
    for (eng::GameObject* g : {root.get(), a, b, c}) EXPECT_EQ(g->layer(), 5) << g->name();
    set(b, 2);
    EXPECT_EQ(b->layer(), 2);
    // Starting from b changes b and what is below it; its parent keeps layer 5.
    EXPECT_EQ(a->layer(), 5);
    set(nullptr, 3);
  }
}

TEST(UtilityMaterials, EachBlendModeSetsFactorsDepthKeywordsAndQueue) {
  struct Row {
    int mode, src, dst, zWrite;
    bool test, blend, premultiply;
    int queueSetting;
  };
  const Row rows[] = {
      {0, 1, 0, 1, false, false, false, -1},
      {1, 1, 0, 1, true, false, false, 2450},
      {2, 5, 10, 0, false, true, false, 3000},
      {3, 1, 10, 0, false, false, true, 3000},
  };
  eng::Material m("Standard");
  for (const Row& r : rows) {
    // The material comes from a different mode each time, so keywords and factors left by that
    // mode must be cleared and not just the new ones set. Mode 3 starts from 0, the others from 3.
    Utility::SetupMaterialWithBlendMode(&m, r.mode == 3 ? 0 : 3);  // start from another mode
    Utility::SetupMaterialWithBlendMode(&m, r.mode);
    EXPECT_EQ(m.GetInt("_SrcBlend"), r.src) << r.mode;
    EXPECT_EQ(m.GetInt("_DstBlend"), r.dst) << r.mode;
    EXPECT_EQ(m.GetInt("_ZWrite"), r.zWrite) << r.mode;
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), r.test) << r.mode;
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), r.blend) << r.mode;
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), r.premultiply) << r.mode;
    EXPECT_EQ(m.renderQueueSetting(), r.queueSetting) << r.mode;
  }
  // Another mode changes nothing.
  const uint64_t before = m.version();
  Utility::SetupMaterialWithBlendMode(&m, 4);
  Utility::SetupMaterialWithBlendMode(&m, -1);
  Utility::SetupMaterialWithBlendMode(nullptr, 0);
  // The unchanged version shows that neither an unknown mode nor a null material led to a write.
  // The queue of 3000 is still the one set by mode 3, the last row.
  EXPECT_EQ(m.version(), before);
  EXPECT_EQ(m.renderQueueSetting(), 3000);
}

TEST(UtilityDevice, TheARFlagIsOffUntilSet) {
  EXPECT_FALSE(Utility::IsSupportedAR());
  Utility::SetSupportedAR(true);
  EXPECT_TRUE(Utility::IsSupportedAR());
  // The flag is shared by the whole process, so it is put back for the tests that follow.
  Utility::SetSupportedAR(false);
}

}  // namespace
}  // namespace mossgrove
