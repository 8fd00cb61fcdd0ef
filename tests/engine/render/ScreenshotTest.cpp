// Screenshots at several game times in one run: each picture named by its time, every one due by a frame
// written from that frame, and the program asked to end only after the last.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/time/Application.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(Screenshot, ThePathOfATimeHasTheSecondsBeforeTheExtension) {
  struct Case {
    const char* path;
    double at;
    const char* want;
  };
  const Case cases[] = {
      {"shot.png", 2.5, "shot-2.5s.png"},     {"shot.png", 10, "shot-10s.png"},
      {"out/shot.png", 0, "out/shot-0s.png"}, {"shot", 1.25, "shot-1.25s"},
      {"a.b/shot", 3, "a.b/shot-3s"},         {".png", 1, ".png-1s"},
      {"x.tar.png", 0.1, "x.tar-0.1s.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::Screenshot::PathAt(c.path, c.at), c.want) << c.path << " at " << c.at;
}

class ScreenshotRun : public ::testing::Test {
 protected:
  void SetUp() override { eng::Screenshot::Reset(); }
  void TearDown() override { eng::Screenshot::Reset(); }
  /// Runs frames to `t` and hands each due frame over as the renderer does.
  void RunTo(double t) {
    while (eng::Time::time() + 1e-9 < t) {
      sim.RunFrames(1);
      if (eng::Screenshot::DueNow()) eng::Screenshot::Deliver(pixel, 1, 1);
    }
  }
  mtest::Sim sim;
  fs::path dir = mtest::ScratchDir("screenshots");
  const uint8_t pixel[4] = {10, 20, 30, 255};
};

TEST_F(ScreenshotRun, SeveralTimesWriteOnePictureEachAndEndAfterTheLast) {
  const std::string base = (dir / "shot.png").string();
  eng::Screenshot::Schedule(base, std::vector<double>{1.0, 0.51, 1.0, 0.52});
  RunTo(0.52);
  // 0.51 and 0.52 fall in one frame (0.533 s): both pictures are of it; the run goes on.
  EXPECT_TRUE(fs::exists(dir / "shot-0.51s.png"));
  EXPECT_TRUE(fs::exists(dir / "shot-0.52s.png"));
  EXPECT_FALSE(eng::Screenshot::written());
  EXPECT_FALSE(eng::Application::quitRequested());
  RunTo(1.1);
  EXPECT_TRUE(fs::exists(dir / "shot-1s.png"));
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  EXPECT_TRUE(eng::Screenshot::written());
  EXPECT_TRUE(eng::Application::quitRequested());
}

TEST_F(ScreenshotRun, OneTimeKeepsTheNameAsGiven) {
  const std::string base = (dir / "one.png").string();
  eng::Screenshot::Schedule(base, std::vector<double>{0.2});
  RunTo(0.3);
  EXPECT_TRUE(fs::exists(base));
  EXPECT_TRUE(eng::Screenshot::written());
}

TEST_F(ScreenshotRun, APictureThatCannotBeTakenFailsTheRestAndEnds) {
  eng::Screenshot::Schedule((dir / "f.png").string(), std::vector<double>{0.1, 0.5});
  sim.RunFrames(4);
  ASSERT_TRUE(eng::Screenshot::DueNow());
  eng::Screenshot::Fail("no window");
  EXPECT_TRUE(eng::Screenshot::failed());
  EXPECT_FALSE(eng::Screenshot::written());
  EXPECT_TRUE(eng::Application::quitRequested());
  RunTo(0.6);
  EXPECT_FALSE(fs::exists(dir / "f-0.5s.png"));
}

}  // namespace
