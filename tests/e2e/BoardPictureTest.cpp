// Pictures of real boards drawn off screen with the GL renderer: course 11 with a few pieces placed, and a
// stage-2 course with pieces placed and one selected (its move targets shown). They are written to
// test-output/board of the build (or MOSSGROVE_BOARD_OUT) for a person to look at; the test checks that
// the board is really in them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/PngCodec.h"
#include "game/board/CTunnelController.h"
#include "tests/support/BoardScene.h"

using namespace mossgrove;
using mtest::BoardScene;

namespace {

std::filesystem::path OutDir() {
  std::filesystem::path dir = mtest::PictureDir();
  std::filesystem::create_directories(dir);
  return dir;
}

// How many pixels are far from the background colour of the top-left corner.
size_t BoardPixels(const std::string& png) {
  eng::DecodedImage img;
  std::string error;
  if (!eng::PngCodec::DecodeFile(png, img, 4096, &error)) return 0;
  const uint8_t* bg = img.rgba.data();
  size_t count = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    const int d =
        std::abs(img.rgba[i] - bg[0]) + std::abs(img.rgba[i + 1] - bg[1]) + std::abs(img.rgba[i + 2] - bg[2]);
    if (d > 60) ++count;
  }
  return count;
}

}  // namespace

TEST(BoardPictures, Course11WithAFewPieces) {
  BoardScene s(11, BoardScene::Options{true, true});
  ASSERT_EQ(s.error(), "");
  if (!s.drawing()) GTEST_SKIP() << "no GL window (SDL offscreen driver or Mesa missing)";
  // Two straights and a corner dragged from the tray, then turned by sideways drags into the start of the
  // route along the near row.
  s.DragTrayItem(1, 1);
  s.DragTrayItem(1, 2);
  s.DragTrayItem(2, 4);
  for (uint32_t node : {1u, 2u}) {
    const eng::Vec2 at = s.ScreenOfNode(node);
    s.Tap(at);
    s.SlowDrag(at, at + eng::Vec2(-75.0f, 0.0f), 8);  // 90 degrees
    s.Wait(0.25);
    s.Tap(s.ScreenOfNode(1) + eng::Vec2(-150.0f, 60.0f));
  }
  s.Wait(0.3);
  const std::string path = (OutDir() / "course11.png").string();
  ASSERT_TRUE(s.Capture(path));
  EXPECT_GT(BoardPixels(path), 20000u) << path;
}

TEST(BoardPictures, Stage2CourseWithOnePieceSelected) {
  BoardScene s(24, BoardScene::Options{true, true});
  ASSERT_EQ(s.error(), "");
  if (!s.drawing()) GTEST_SKIP() << "no GL window (SDL offscreen driver or Mesa missing)";
  s.Place(1, 1, eng::Vec3(0, 90, 0));
  s.Place(3, 2, eng::Vec3(0, 0, 0));
  s.Place(2, 8, eng::Vec3(0, 180, 0));
  s.Place(4, 13, eng::Vec3(0, 0, 0));
  s.Tap(s.ScreenOfNode(2));
  ASSERT_NE(s.pieces()->SelectedTunnel.Value(), nullptr);
  s.Wait(0.3);
  const std::string path = (OutDir() / "course24_selected.png").string();
  ASSERT_TRUE(s.Capture(path));
  EXPECT_GT(BoardPixels(path), 20000u) << path;
}
