// The frame figures panel: F3 shows and hides it, it shows the last second's figures, and it never makes
// the renderer draw a frame while hidden, nor more than once a second while shown.
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Graphics.h"
#include "engine/ui/StatsOverlay.h"

using namespace eng;

namespace {

class StatsOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Graphics::InitNull();
    Screen::SetSize(540, 960);
    screen.AddQuad(UiDrawCommand{}, Vec2(10, 10), Vec2(60, 40), Vec2(0), Vec2(1), Color32{});
    Graphics::SetCanvasSource([this](std::vector<const UiDrawList*>& out) { out.push_back(&screen); });
  }
  void TearDown() override {
    Graphics::SetCanvasSource({});
    Graphics::Shutdown();
    Input::Reset();
  }
  // Frames as the program runs them: input, the picture, then the panel fed the frame's figures. Returns
  // how many new pictures were shown.
  long Run(ui::StatsOverlay& overlay, int frames, double work = 0.004) {
    const long before = Graphics::presentedFrames();
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame(1.0f / 30.0f);
      Graphics::RenderFrame();
      now += 1.0 / 30.0;
      overlay.AddFrame(now, work, Graphics::lastFrameStats().presented);
    }
    return Graphics::presentedFrames() - before;
  }
  void PressF3() {
    keys.KeyDown(KeyCode::F3);
    keys.KeyUp(KeyCode::F3);
  }
  UiDrawList screen;
  ScriptedInput keys;
  double now = 0;
};

TEST_F(StatsOverlayTest, F3ShowsAndHidesTheFiguresWithoutDrawingFramesForThemWhileHidden) {
  ui::StatsOverlay overlay;
  Run(overlay, 3);
  EXPECT_EQ(Run(overlay, 60), 0) << "hidden, the panel adds nothing to an unchanged screen";
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(overlay.lines().at(0), "30 fps 0 drawn");
  EXPECT_EQ(overlay.lines().at(1), "med 4.00 ms");

  PressF3();
  EXPECT_EQ(Run(overlay, 1), 0) << "the key is read after the frame it came in";
  EXPECT_TRUE(overlay.visible());
  EXPECT_EQ(Run(overlay, 1), 1) << "shown in the next frame";
  // Its glyphs and its backing on the list, on the left edge a little over a fifth of the way down.
  const UiDrawList& list = overlay.drawList();
  ASSERT_FALSE(list.vertices.empty());
  float left = 1e9f, top = 0;
  for (const UiVertex& v : list.vertices) {
    left = std::min(left, v.position.x);
    top = std::max(top, v.position.y);
  }
  EXPECT_EQ(left, 0.0f);
  EXPECT_NEAR(top, 960 * 0.775f, 1.0f);
  size_t glyphs = 0;
  for (const std::string& line : overlay.lines())
    for (char c : line) glyphs += c != ' ';
  EXPECT_EQ(list.vertices.size(), 4 * (1 + glyphs));

  const long shownOverThreeSeconds = Run(overlay, 90);
  EXPECT_GE(shownOverThreeSeconds, 1) << "the figures changed (frames drawn)";
  EXPECT_LE(shownOverThreeSeconds, 3) << "at most once a second for the panel";
  const long shownForNewFigures = Run(overlay, 60, 0.008);  // a second of mixed frames, then one of new
  EXPECT_GE(shownForNewFigures, 1);
  EXPECT_LE(shownForNewFigures, 2);
  EXPECT_EQ(overlay.lines().at(1), "med 8.00 ms");

  PressF3();
  Run(overlay, 1);
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(Run(overlay, 1), 1) << "the screen without the panel";
  EXPECT_EQ(Run(overlay, 90, 0.002), 0) << "hidden again, nothing more is drawn";
}

}  // namespace
