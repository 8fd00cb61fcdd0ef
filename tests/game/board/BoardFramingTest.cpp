// The normal mode's starting view: the distance at which a board fits between the HUD's top bar and the
// tray, checked through the engine camera's own projection on boards of several sizes, from the view the
// game's display object gives (55 degrees down, a 58-degree field of view, portrait 540 x 960).
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "game/camera/CARBaseState.h"
#include "game/camera/CCameraController.h"

using namespace mossgrove;

namespace {

struct BoardCase {
  const char* name;
  int wide, deep;
  bool withinZoomLimits;
};

// A grid of nodes one step (0.05) apart around the origin, plus the ball's start half a step before the
// first node.
std::vector<eng::Vec3> Grid(int wide, int deep) {
  std::vector<eng::Vec3> points;
  const eng::Vec3 corner(-0.025f * float(wide - 1), 0.0f, -0.025f * float(deep - 1));
  for (int x = 0; x < wide; ++x)
    for (int z = 0; z < deep; ++z)
      points.push_back(corner + eng::Vec3(0.05f * float(x), 0.0f, 0.05f * float(z)));
  points.push_back(corner - eng::Vec3(0.025f, 0.0f, 0.0f));
  return points;
}

// Every point, with the framing radius around it, inside the area as the camera placed at `eye` sees it.
bool Inside(eng::Camera& cam, eng::Vec3 eye, const std::vector<eng::Vec3>& points) {
  cam.transform()->SetPosition(eye);
  const eng::Vec3 right = cam.transform()->right(), up = cam.transform()->up();
  const float r = CARBaseState::kFrameRadius;
  for (const eng::Vec3& p : points) {
    for (eng::Vec3 q : {p - right * r, p + right * r, p - up * r, p + up * r}) {
      const eng::Vec3 v = cam.WorldToViewportPoint(q);
      if (v.z <= 0.0f || v.x < CARBaseState::kAreaLeft - 1e-4f || v.x > CARBaseState::kAreaRight + 1e-4f ||
          v.y < CARBaseState::kAreaBottom - 1e-4f || v.y > CARBaseState::kAreaTop + 1e-4f)
        return false;
    }
  }
  return true;
}

class BoardFramingBase : public ::testing::Test {
 protected:
  void SetUp() override { eng::Screen::SetSize(540, 960); }
  void TearDown() override {
    if (m_cam) eng::DestroyImmediate(m_cam);
    eng::Screen::Reset();
  }
  eng::Camera& Camera() {
    m_cam = eng::GameObject::Create("Game Camera");
    m_cam->transform()->SetEulerAngles(eng::Vec3(55.0f, 0.0f, 0.0f));
    auto* cam = m_cam->AddComponent<eng::Camera>();
    cam->SetFieldOfView(58.0f);
    cam->SetNearClipPlane(0.01f);
    return *cam;
  }
  eng::GameObject* m_cam = nullptr;
};

class BoardFraming : public BoardFramingBase, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardFraming, TheLeastDistanceAtWhichTheWholeBoardIsSeenInTheArea) {
  const BoardCase& c = GetParam();
  eng::Camera& cam = Camera();
  const std::vector<eng::Vec3> points = Grid(c.wide, c.deep);
  const eng::Vec3 focus(0.0f);
  const float d = CARBaseState::FitDistance(cam, focus, points, CARBaseState::kFrameRadius, 0.0f);
  const eng::Vec3 dir = CARBaseState::AreaDirection(cam);
  EXPECT_TRUE(Inside(cam, focus - dir * d, points)) << "at " << d;
  EXPECT_FALSE(Inside(cam, focus - dir * (d * 0.97f), points)) << "fits nearer than " << d;
  // The board's centre is seen in the middle of the area.
  const eng::Vec3 v = cam.WorldToViewportPoint(focus);
  EXPECT_NEAR(v.x, 0.5f * (CARBaseState::kAreaLeft + CARBaseState::kAreaRight), 1e-4f);
  EXPECT_NEAR(v.y, 0.5f * (CARBaseState::kAreaBottom + CARBaseState::kAreaTop), 1e-4f);
  EXPECT_EQ(d >= CCameraController::MIN_DISTANCE && d <= CCameraController::MAX_DISTANCE, c.withinZoomLimits)
      << "starts at " << d;
}

// Boards up to five nodes wide, as every stage ships, start within the zoom's limits; a seven-wide one (the
// tables allow it) is still seen whole, from beyond the zoom-out limit.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFraming,
    ::testing::Values(BoardCase{"ThreeByTwo", 3, 2, true}, BoardCase{"FourByTwo", 4, 2, true},
                      BoardCase{"FiveByThree", 5, 3, true}, BoardCase{"FiveByFive", 5, 5, true},
                      BoardCase{"SevenBySeven", 7, 7, false}),
    [](const ::testing::TestParamInfo<BoardCase>& board) { return std::string(board.param.name); });

TEST_F(BoardFramingBase, AFrameOfNothingAsksForNoMoreThanTheLeastDistance) {
  eng::Camera& cam = Camera();
  EXPECT_FLOAT_EQ(CARBaseState::FitDistance(cam, eng::Vec3(0.0f), {}, CARBaseState::kFrameRadius, 0.2f),
                  0.2f);
}

}  // namespace
