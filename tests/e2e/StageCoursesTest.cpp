// Stages 3 and 4 played through the real game by scripted touches: each course's first route (as the
// course checker finds it) is put down from the tray, Finish is pressed, and the ball must roll exactly
// that route, up and down through the corner pieces where it changes height, to the apple and the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CCharacterStateController.h"
#include "game/battle/CCharacterStates.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CNodeEntity.h"
#include "game/data/CStageCourseModel.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;

namespace {

// Whether node `id` lies behind another node (or a piece already put down) as the camera sees it: a drop
// or a tap aimed at it would land on the one in front (node colliders are 0.015 across the centre, piece
// pick boxes 0.046 on a side).
bool Hidden(GameSceneRun& run, uint32_t id) {
  const eng::Vec3 cam = eng::Camera::main()->transform()->position();
  const eng::Vec3 target = GameSceneRun::nodes()->GetNode(id)->Position();
  const float dist = glm::length(target - cam);
  const eng::Vec3 dir = (target - cam) / dist;
  for (const auto& [other, n] : GameSceneRun::nodes()->Nodes()) {
    if (other == id) continue;
    const eng::Vec3 at = n->Position();
    const float t = glm::dot(at - cam, dir);
    const float reach = run.PieceOn(other) ? 0.034f : 0.017f;
    if (t > 0.0f && t < dist && glm::length(at - (cam + dir * t)) < reach) return true;
  }
  return false;
}

// Puts the placement down piece by piece; where a node lies hidden behind one of the other height, the
// board is first tilted by a drag on the table, as a player would, until the node shows.
std::string PlaceTurningTheBoard(GameSceneRun& run, const std::vector<gamerun::Piece>& placement) {
  for (const gamerun::Piece& p : placement) {
    for (float tilt : {-100.0f, -100.0f, -100.0f, -100.0f, 500.0f, 100.0f, 100.0f}) {
      if (!Hidden(run, p.node)) break;
      const eng::Vec2 at = run.Beside();
      run.Drag(at, at + eng::Vec2(0.0f, tilt), 12);
      run.Wait(0.2);
    }
    if (Hidden(run, p.node))
      return "node " + std::to_string(p.node) + " stays hidden however the board is tilted";
    if (std::string error = run.Place({p}); !error.empty()) return error;
  }
  return "";
}

class StageCourses : public ::testing::TestWithParam<uint32_t> {
 protected:
  void TearDown() override { run.reset(); }
  std::unique_ptr<GameSceneRun> run;
};

TEST_P(StageCourses, TheFirstRouteIsRolledToTheApple) {
  const uint32_t course = GetParam();
  const auto routes = gamerun::Routes(course);
  ASSERT_FALSE(routes.empty()) << "course " << course << " has no route";
  const auto& route = routes.front();
  run = std::make_unique<GameSceneRun>(mtest::ScratchDir("e2e-stage-courses"), GameSceneRun::Options{});
  ASSERT_TRUE(run->BootToHome());
  ASSERT_TRUE(run->PlayCourse(course));
  ASSERT_EQ(PlaceTurningTheBoard(*run, gamerun::Placement(route)), "");

  // How high the route's nodes lie in the board's own space: the ball must cover the same span.
  float low = 1e9f, high = -1e9f;
  for (uint32_t id : route.nodes) {
    const float y = GameSceneRun::nodes()->GetNode(id)->Model.Data->vPosition.y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  std::vector<uint32_t> walks;
  for (CNodeEntity* n : GameSceneRun::nodes()->GetPath(GameSceneRun::nodes()->GetNode(route.nodes.front()),
                                                       CStageCourseModel::courseData->StartMoveDir))
    walks.push_back(n->id());
  ASSERT_EQ(walks, route.nodes) << "course " << course << ": the board does not walk the route put down";
  ASSERT_TRUE(run->PressFinish());
  CCharacterEntity* ball = GameSceneRun::ball();
  ASSERT_NE(ball, nullptr);
  // Heights in the board's own space: the board may have been tilted to reach a hidden node.
  eng::Transform* root = CMapController::Root.get()->transform();
  float ballLow = 1e9f, ballHigh = -1e9f;
  bool moved = false;
  ASSERT_TRUE(run->Until(
      [&] {
        if (ball->CurState() == eCharacterState::Move) {
          moved = true;
          const float y = root->InverseTransformPoint(ball->transform()->position()).y;
          ballLow = std::min(ballLow, y);
          ballHigh = std::max(ballHigh, y);
        }
        return GameSceneRun::battle()->CurBattleState() == eBattleState::Clear;
      },
      900))
      << "course " << course << " was not cleared";
  ASSERT_TRUE(moved);
  EXPECT_EQ(ball->PathMoveIds, route.nodes);
  // The ball climbs and drops with the route: it starts level with the start node and touches the apple
  // before the last step ends, so at least half a step of a last climb is covered.
  EXPECT_LE(ballHigh - ballLow, high - low + 0.002f) << "course " << course;
  EXPECT_GE(ballHigh - ballLow, high - low - 0.025f) << "course " << course;
}

// A board on several heights stands on the table with its lowest level, as high above the scene's ground as
// a flat board's nodes: none of its nodes sinks into the table.
TEST(StageCourseBoards, EveryBoardStandsOnTheTableWithItsLowestLevel) {
  GameSceneRun run(mtest::ScratchDir("e2e-stage-boards"), GameSceneRun::Options{});
  ASSERT_TRUE(run.BootToHome());
  float flat = 0.0f;
  for (uint32_t course : {11u, 31u, 33u, 41u, 44u, 46u}) {
    ASSERT_TRUE(run.PlayCourse(course)) << course;
    eng::GameObject* ground = eng::World::Find("Table");
    ASSERT_NE(ground, nullptr) << "the driver's table under the board";
    float lowest = 1e9f;
    for (const auto& [id, n] : GameSceneRun::nodes()->Nodes()) lowest = std::min(lowest, n->Position().y);
    const float above = lowest - ground->transform()->position().y;
    if (course == 11u) flat = above;
    EXPECT_NEAR(above, flat, 1e-4f) << "course " << course;
  }
}

INSTANTIATE_TEST_SUITE_P(Stages3And4, StageCourses,
                         ::testing::Values(31u, 32u, 33u, 34u, 35u, 36u, 41u, 42u, 43u, 44u, 45u, 46u),
                         [](const ::testing::TestParamInfo<uint32_t>& i) {
                           return "Course" + std::to_string(i.param);
                         });

}  // namespace

namespace {

// Pictures of a stage-3 and a stage-4 course in both languages: the pieces of the first route put down,
// the ball on its way up or down, and the clear screen. Only when MOSSGROVE_GAME_OUT names a folder.
struct PictureCase {
  uint32_t course;
  eLanguage language;
};

class StageCoursePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(StageCoursePictures, ThePiecesTheRunAndTheClear) {
  const char* out = std::getenv("MOSSGROVE_GAME_OUT");
  if (!out || !*out) GTEST_SKIP() << "MOSSGROVE_GAME_OUT is not set";
  const PictureCase c = GetParam();
  const std::string tag =
      "course" + std::to_string(c.course) + (c.language == eLanguage::Japanese ? "_ja" : "_en");
  const auto routes = gamerun::Routes(c.course);
  ASSERT_FALSE(routes.empty());
  GameSceneRun::Options o;
  o.language = c.language;
  o.draw = true;
  GameSceneRun run(mtest::ScratchDir("e2e-stage-pictures"), o);
  ASSERT_TRUE(run.drawing) << "no window could be opened for pictures";
  ASSERT_TRUE(run.BootToHome());
  ASSERT_TRUE(run.PlayCourse(c.course));
  ASSERT_EQ(PlaceTurningTheBoard(run, gamerun::Placement(routes.front())), "");
  std::filesystem::create_directories(out);
  auto shot = [&](const std::string& name) {
    run.Frames(3);
    EXPECT_TRUE(run.Capture((std::filesystem::path(out) / (tag + "_" + name + ".png")).string())) << name;
  };
  shot("pieces");
  ASSERT_TRUE(run.PressFinish());
  run.Wait(1.6);
  shot("run");
  ASSERT_TRUE(run.Until([] { return GameSceneRun::battle()->CurBattleState() == eBattleState::Clear; }, 900));
  run.Wait(1.0);
  shot("clear");
}

INSTANTIATE_TEST_SUITE_P(Stages3And4, StageCoursePictures,
                         ::testing::Values(PictureCase{33, eLanguage::English},
                                           PictureCase{33, eLanguage::Japanese},
                                           PictureCase{44, eLanguage::English},
                                           PictureCase{44, eLanguage::Japanese}),
                         [](const ::testing::TestParamInfo<PictureCase>& i) {
                           return "Course" + std::to_string(i.param.course) +
                                  (i.param.language == eLanguage::Japanese ? "Japanese" : "English");
                         });

// Players tilt and turn the board while they look for a way. A joined route stays joined at every angle the
// drags reach (the board's line casts pass between the walls beside each tube's axis), and the ball then
// rolls it to the apple. Drags of these sizes used to leave a flat and a two-height course reading blocked.
TEST(TiltedBoard, AJoinedRouteStaysJoinedAtEveryAngleAndIsCleared) {
  for (uint32_t course : {11u, 31u}) {
    const auto routes = gamerun::Routes(course);
    ASSERT_FALSE(routes.empty()) << "course " << course << " has no route";
    const auto& route = routes.front();
    GameSceneRun run(mtest::ScratchDir("e2e-tilted-board"), GameSceneRun::Options{});
    ASSERT_TRUE(run.BootToHome());
    ASSERT_TRUE(run.PlayCourse(course));
    ASSERT_EQ(PlaceTurningTheBoard(run, gamerun::Placement(route)), "");
    for (eng::Vec2 drag : {eng::Vec2(0, -120), eng::Vec2(200, 240), eng::Vec2(0, -360), eng::Vec2(-350, 80),
                           eng::Vec2(200, 300), eng::Vec2(0, -500)}) {
      const eng::Vec2 at = run.Beside();
      run.Drag(at, at + drag, 12);
      run.Wait(0.2);
      std::vector<uint32_t> walks;
      for (CNodeEntity* n :
           GameSceneRun::nodes()->GetPath(GameSceneRun::nodes()->GetNode(route.nodes.front()),
                                          CStageCourseModel::courseData->StartMoveDir))
        walks.push_back(n->id());
      ASSERT_EQ(walks, route.nodes) << "course " << course << " after a drag of " << drag.x << ", " << drag.y;
    }
    ASSERT_TRUE(run.PressFinish());
    EXPECT_TRUE(
        run.Until([] { return GameSceneRun::battle()->CurBattleState() == eBattleState::Clear; }, 900))
        << "course " << course << " was not cleared on the tilted board";
  }
}

}  // namespace
