// Lines (world and local points, a closed loop) and a trail drawn behind a moving ball.
#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/TestScenes.h"

namespace mtest {
namespace {

class LineTrailScene : public RenderTest {};

TEST_F(LineTrailScene, LinesAndTrailFaceTheCamera) {
  eng::GameObject* ball = scenes::LineAndTrail();
  for (int i = 0; i < 24; ++i) {
    scenes::StepTrail(ball, i);
    sim().RunFrames(1);
  }
  scenes::StepTrail(ball, 24);
  // 0.8 s of trail at 30 frames a second: about 24 points behind the ball, none older than that.
  const Picture p = Draw();
  EXPECT_GE(ball->GetComponent<eng::TrailRenderer>()->pointCount(), 20u);
  EXPECT_LE(ball->GetComponent<eng::TrailRenderer>()->pointCount(), 26u);
  ExpectMatchesReference(p, "line_trail");
}

}  // namespace
}  // namespace mtest
