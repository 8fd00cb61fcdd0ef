// How often the whole game makes frames and shows them, on the simulated clock (one frame per step, the
// frame's length set by the frame cap, so counts stand in for time): from the process's very first frame
// through the splash, the language choice and the loading into the first course no frame runs uncapped;
// an idle home shows no new frame for a second while its clock goes on, and the same home with a tween
// moving its camera shows one every frame.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/time/Application.h"
#include "engine/tween/Tween.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;

namespace {

bool InGame() {
  return dynamic_cast<CGameSceneController*>(SceneFrameWork::SceneFactory::Current()) &&
         CGameManager::Instance()->gameState() == eGameSceneState::GameScene;
}

TEST(FramePacing, NoScreenFromTheFirstFrameOnRunsUncapped) {
  GameSceneRun::Options o;
  o.language = std::nullopt;  // the splash asks
  o.returning = false;        // and the first course follows
  o.lockAds = true;
  GameSceneRun run(mtest::ScratchDir("e2e-frame-cap"), o);
  eng::Application::Reset();  // the process's own start: nobody has set a cap yet
  CSplashScreen* splash = CSplashScreen::LoadFirstScene();
  const double cap = 1.0 / 30.0;
  int frames = 0, uncapped = 0;
  std::string firstUncapped;
  auto frame = [&](const char* where) {
    run.Frame();
    ++frames;
    if (eng::Time::unscaledDeltaTime() < cap - 1e-6 && uncapped++ == 0) firstUncapped = where;
  };
  for (int i = 0; i < 600 && !(splash->Langaguge && splash->Langaguge->activeInHierarchy()); ++i)
    frame("the splash");
  ASSERT_TRUE(splash->Langaguge && splash->Langaguge->activeInHierarchy()) << "no language choice";
  for (int i = 0; i < 30; ++i) frame("the language choice");
  eng::Transform* english = splash->Langaguge->transform()->Find("(Button)English");
  ASSERT_NE(english, nullptr);
  const eng::Vec2 at = GameSceneRun::ScreenOfElement(english->gameObject());
  run.finger.TouchDown(1, at);
  frame("the language choice");
  run.finger.TouchUp(1, at);
  for (int i = 0; i < 1500 && !InGame(); ++i) frame("the loading into the first course");
  ASSERT_TRUE(InGame());
  EXPECT_EQ(uncapped, 0) << uncapped << " of " << frames
                         << " frames ran faster than 30 a second, the first on " << firstUncapped;
}

TEST(FramePacing, AnIdleHomeShowsNoNewFrameWhileATweenedOneShowsEvery) {
  GameSceneRun run(mtest::ScratchDir("e2e-frame-idle"), {});
  ASSERT_TRUE(run.BootToHome());
  run.Wait(3.0);  // the home's opening moves end
  const long idleFrom = eng::Graphics::presentedFrames();
  const double clockFrom = eng::Time::time();
  run.Wait(1.0);
  EXPECT_EQ(eng::Graphics::presentedFrames() - idleFrom, 0) << "an idle home drew new frames";
  EXPECT_NEAR(eng::Time::time() - clockFrom, 1.0, 1e-6) << "the game's clock went on";

  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  const eng::Vec3 home = cam->transform()->position();
  eng::Tween sway = eng::tween::Move(cam->transform(), home + eng::Vec3(0.3f, 0, 0), 0.5f)
                        .SetLoops(-1, eng::LoopType::Yoyo);
  run.Frames(1);
  const long movingFrom = eng::Graphics::presentedFrames();
  run.Frames(30);
  EXPECT_EQ(eng::Graphics::presentedFrames() - movingFrom, 30)
      << "the tweened camera's frames were not all shown";
  sway.Kill();
  cam->transform()->SetPosition(home);
  run.Frames(2);
  const long restFrom = eng::Graphics::presentedFrames();
  run.Wait(1.0);
  EXPECT_EQ(eng::Graphics::presentedFrames() - restFrom, 0) << "the home did not rest again";
}

}  // namespace
