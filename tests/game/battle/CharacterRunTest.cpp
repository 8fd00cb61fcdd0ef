// The ball's run along a route of node stand-ins: one step of 0.5 s per node whatever its length, the ball
// turned along its way and its body spinning, a run that gives out failing, the apple's touch ending the
// run in a clear, and the retry putting everything back.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CCharacterStateController.h"
#include "game/battle/CCharacterStates.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/util/Utility.h"
#include "tests/game/battle/BattleWorld.h"

using namespace mossgrove;
using eng::Vec3;

namespace {

class CharacterRun : public ::testing::Test {
 protected:
  void SetUp() override {
    CModelContainer::Get<CBattleModel>();
    balls = CControllerContainer::Get<CCharacterController>();
    balls->LoadObjects();
    ASSERT_TRUE(b.world.TickUntil([&] { return ball() && ball()->gameObject(); }));
  }
  CCharacterEntity* ball() const { return balls->character.get(); }
  CCharacterMoveState* move() const {
    return static_cast<CCharacterMoveState*>(ball()->StateController()->GetState(eCharacterState::Move));
  }
  Vec3 pos() const { return ball()->transform()->position(); }
  void WaitUntil(double t) { b.Wait(t - eng::Time::time()); }

  battletest::BattleWorld b;
  CCharacterController* balls = nullptr;
};

// Nodes 0.05 apart along x, then one step along z; the ball waits 0.025 behind its start.
const std::vector<Vec3> kLine = {{0.05f, 0, 0}, {0.10f, 0, 0}, {0.20f, 0, 0}, {0.20f, 0, 0.05f}};

TEST_F(CharacterRun, VisitsEveryNodeOfTheRouteOnePerHalfSecondThenFails) {
  ball()->transform()->SetPosition({0, 0, 0});
  ball()->RunAlong(b.Route(kLine));
  const double t0 = eng::Time::time();
  ASSERT_EQ(ball()->CurState(), eCharacterState::Move);
  Vec3 from(0.0f);
  for (int k = 0; k < 4; ++k) {
    // Half way through step k the ball is half way to node k, facing it; a longer step is run faster.
    WaitUntil(t0 + 0.25 + 0.5 * k);
    EXPECT_EQ(move()->index, k);
    const Vec3 mid = (from + kLine[k]) * 0.5f;
    EXPECT_NEAR(glm::length(pos() - mid), 0.0f, 0.08f * glm::length(kLine[k] - from)) << "step " << k;
    EXPECT_GT(glm::dot(ball()->transform()->forward(), glm::normalize(kLine[k] - from)), 0.999f)
        << "step " << k;
    from = kLine[k];
  }
  WaitUntil(t0 + 1.95);
  EXPECT_EQ(ball()->CurState(), eCharacterState::Move);
  WaitUntil(t0 + 2.04);
  EXPECT_EQ(ball()->CurState(), eCharacterState::Die);  // the route gave out before any apple
  EXPECT_NEAR(glm::length(pos() - kLine.back()), 0.0f, 1e-5f);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Lose);
}

TEST_F(CharacterRun, TheBodySpinsAboutItsOwnXAxisWhileRunning) {
  ball()->RunAlong(b.Route(kLine));
  const double t0 = eng::Time::time();
  WaitUntil(t0 + 0.3);
  const float angle = move()->angle;
  EXPECT_NEAR(angle, 0.3f * 400.0f, 400.0f / 15.0f);
  const Vec3 bodyUp = ball()->Body()->localRotation() * eng::math::kUp;
  EXPECT_NEAR(bodyUp.x, 0.0f, 1e-5f);  // a turn about x keeps the body's up in its yz-plane
  EXPECT_NEAR(std::atan2(bodyUp.z, bodyUp.y) * eng::math::kRad2Deg, angle, 0.5f);
  WaitUntil(t0 + 1.0);
  EXPECT_LT(move()->angle, 359.0f);  // past a whole turn it starts again from 0
}

TEST_F(CharacterRun, AnEmptyRouteFailsAtOnceAndASecondFailureChangesNothing) {
  ball()->RunAlong({});
  EXPECT_EQ(ball()->CurState(), eCharacterState::Die);
  CBattleModel::SetGameStatus(eGameStatus::None);
  ball()->Lose();
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::None);
}

TEST_F(CharacterRun, TouchingTheAppleClearsBeforeTheStepEndsAndTheRetryPutsItBack) {
  CSV::CSVNodesOfStage::InitDataMap("id\teType\tvPosition\tConnectedNodes\n3\t0\t4~0~0\t0\n");
  CApplelEntity apple;
  apple.LoadObject();
  ASSERT_TRUE(b.world.TickUntil([&] { return apple.gameObject() != nullptr; }));
  EXPECT_EQ(apple.gameObject()->name(), "Apple");
  EXPECT_EQ(apple.NodeID, 3u);
  EXPECT_NEAR(apple.Position().x, 0.20f, 1e-6f);
  // Both meshes take the stage's colour (stage 2).
  for (const char* part : {"Model/Fruit", "Model/Leaf"}) {
    auto* r = apple.transform()->Find(part)->gameObject()->GetComponent<eng::Renderer>();
    EXPECT_EQ(r->material()->color(), Utility::HexToColor("F4CF19")) << part;
  }
  ball()->Grow();
  ball()->RunAlong(b.Route(kLine));
  const double t0 = eng::Time::time();
  ASSERT_TRUE(b.world.TickUntil([&] { return ball()->CurState() != eCharacterState::Move; }));
  const double touched = eng::Time::time() - t0;
  EXPECT_GT(touched, 1.0);
  EXPECT_LT(touched, 1.5);  // during the step towards the apple's node, not at its end
  EXPECT_EQ(ball()->CurState(), eCharacterState::Idle);
  EXPECT_EQ(CBattleModel::CurrentPuzzleStatus(), ePuzzleStatus::Clear);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Clear);
  EXPECT_FALSE(apple.gameObject()->activeSelf());

  ball()->Retry();
  EXPECT_TRUE(apple.gameObject()->activeSelf());
  EXPECT_EQ(ball()->CurState(), eCharacterState::Idle);
  EXPECT_NEAR(ball()->transform()->localScale().x, 1.0f, 1e-6f);
}

}  // namespace
