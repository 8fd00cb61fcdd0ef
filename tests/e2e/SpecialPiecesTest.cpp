// The special pieces through the whole game by scripted touches: every course of stages 5 and 6 cleared
// along one of the checker's routes (through a warp where the course has one); a stage-5 course cleared
// through a warp pair, the ball held in the entrance and coming out of the exit half a second later, and
// one whose exit stands on the goal; an entrance without an exit exploding half a second after the ball
// reaches it; a warp exit deleted taking its entrance back too and leaving the normal tray; and the last
// course cleared with no Next on offer.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterStateController.h"
#include "game/battle/CCharacterStates.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBlockComponent.h"
#include "game/board/CNodeEntity.h"
#include "game/board/CWarpPieceEntity.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/Constants.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CGameAdVM.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/TextUI.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;
using gamerun::Piece;
using S = eBattleState;

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr uint32_t kCourses[] = {51, 52, 53, 54, 55, 56, 61, 62, 63, 64, 65, 66};

// Whether every node of a route can take a drop from the starting view: no node of the level above
// stands one row nearer the camera, where it covers the node on the screen. Needs the course loaded.
bool InView(const coursecheck::RouteReport& r) {
  auto nodes = CSV::CSVNodesOfStage::dataMap();
  if (!nodes) return true;
  for (uint32_t id : r.nodes) {
    const auto* n = nodes->Find(id);
    if (!n) continue;
    for (const auto& other : *nodes)
      if (glm::length(other->vPosition - (n->vPosition + eng::Vec3(0.0f, 0.05f, -0.05f))) < 1e-3f)
        return false;
  }
  return true;
}

// The first route whose ball warps from an entrance to an exit that is not the goal, else the first route;
// with the course loaded, only routes whose nodes all take a drop from the starting view.
coursecheck::RouteReport WarpRoute(uint32_t courseId, bool& warps) {
  std::vector<coursecheck::RouteReport> routes;
  for (const auto& r : gamerun::Routes(courseId))
    if (InView(r)) routes.push_back(r);
  warps = false;
  if (routes.empty()) return {};
  for (const auto& r : routes)
    for (size_t i = 0; i + 2 < r.nodes.size(); ++i) {
      const auto in = std::find_if(r.placement.begin(), r.placement.end(),
                                   [&](const auto& p) { return p.node == r.nodes[i]; });
      if (in != r.placement.end() && in->kind == "WarpIn") {
        warps = true;
        return r;
      }
    }
  return routes.front();
}

eng::GameObject* Find(BaseMediator* screen, const char* path) {
  eng::GameObject* root = screen ? screen->Panelobj() : nullptr;
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

class SpecialPieces : public ::testing::Test {
 protected:
  void SetUp() override { Start(eLanguage::English, false); }
  void Start(eLanguage lang, bool draw) {
    // The checker's routes first: finding them resets the game's state, so never while a game runs.
    for (uint32_t course : kCourses) gamerun::Routes(course);
    run.reset();
    GameSceneRun::Options o;
    o.language = lang;
    o.draw = draw;
    run = std::make_unique<GameSceneRun>(mtest::ScratchDir("e2e-special"), o);
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach its home scene";
  }
  void TearDown() override {
    group.Dispose();
    run.reset();
  }
  void Play(uint32_t course) {
    ASSERT_TRUE(run->PlayCourse(course)) << "course " << course << " did not reach Puzzle";
    entered.clear();
    group.Clear();
    GameSceneRun::battle()->OnEnterState().Subscribe(
        [this](const S& s) { entered.emplace_back(s, eng::Time::time()); }, group);
  }
  double EnteredAt(S s) const {
    for (auto& [state, at] : entered)
      if (state == s) return at;
    return -1;
  }
  static CWarpPieceEntity* WarpOn(uint32_t node) {
    return dynamic_cast<CWarpPieceEntity*>(GameSceneRun::PieceOn(node));
  }
  CClearVM* clear() const { return GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear); }
  static bool Visible(eng::GameObject* g) { return g && g->activeInHierarchy(); }
  static eng::GameObject* Hint() {
    eng::Transform* root = GameSceneRun::hud()->Panelobj()->transform();
    eng::Transform* t = root->Find("Root/(Text)WarpOut");
    return t ? t->gameObject() : nullptr;
  }
  void Hold(eng::Vec2 p, double seconds) {
    run->finger.TouchDown(0, p);
    run->Frame();
    run->Wait(seconds);
    run->finger.TouchUp(0, p);
    run->Frames(2);
  }

  std::unique_ptr<GameSceneRun> run;
  std::vector<std::pair<S, double>> entered;
  eng::DisposableGroup group;
};

}  // namespace

TEST_F(SpecialPieces, EveryCourseOfStagesFiveAndSixClearsAlongOneOfItsRoutes) {
  int warped = 0;
  for (uint32_t course : kCourses) {
    SCOPED_TRACE("course " + std::to_string(course));
    Play(course);
    bool warps = false;
    const coursecheck::RouteReport route = WarpRoute(course, warps);
    ASSERT_FALSE(route.nodes.empty());
    warped += warps;
    ASSERT_EQ(run->Place(gamerun::Placement(route)), "");
    ASSERT_TRUE(run->PressFinish());
    ASSERT_TRUE(run->Until([] { return CBattleModel::CurrentGameStatus() == eGameStatus::Clear; }, 600))
        << "the ball did not reach the apple";
    EXPECT_EQ(GameSceneRun::ball()->PathMoveIds, route.nodes);
    ASSERT_TRUE(run->Until([&] { return EnteredAt(S::Clear) >= 0; }, 120));
  }
  EXPECT_GE(warped, 9) << "the courses with warps should be played through one";
}

TEST_F(SpecialPieces, AStageFiveCourseClearsThroughAWarpPairTheBallComingOutHalfASecondLater) {
  bool warps = false;
  const coursecheck::RouteReport route = WarpRoute(51, warps);
  ASSERT_TRUE(warps);
  size_t at = 0;  // the entrance's place on the route
  for (; at + 1 < route.nodes.size(); ++at) {
    auto p = std::find_if(route.placement.begin(), route.placement.end(),
                          [&](const auto& pl) { return pl.node == route.nodes[at]; });
    if (p != route.placement.end() && p->kind == "WarpIn") break;
  }
  Play(51);
  ASSERT_EQ(run->Place(gamerun::Placement(route)), "");
  auto* in = dynamic_cast<CWarpInPieceEntity*>(GameSceneRun::PieceOn(route.nodes[at]));
  ASSERT_NE(in, nullptr);
  ASSERT_NE(in->OutPiece, nullptr);
  EXPECT_EQ(in->OutPiece->Model.CurrentNode()->id(), route.nodes[at + 1]);
  EXPECT_EQ(in->IDWarp, in->OutPiece->IDWarp);
  ASSERT_TRUE(run->PressFinish());
  CCharacterEntity* ball = GameSceneRun::ball();
  auto* move = static_cast<CCharacterMoveState*>(ball->StateController()->GetState(eCharacterState::Move));
  double touched = -1, out = -1;
  bool heldAtEntrance = false;
  for (int guard = 0; guard < 600 && CBattleModel::CurrentGameStatus() != eGameStatus::Clear; ++guard) {
    run->Frame();
    if (touched < 0 && !in->TriggerObject->activeSelf()) touched = eng::Time::time();
    if (ball->Lock) heldAtEntrance = true;
    if (out < 0 && ball->CurState() == eCharacterState::Move && move->index >= int(at + 1)) {
      out = eng::Time::time();
      // Out of the exit: the ball is at the exit's node or already rolling on from it.
      const eng::Vec3 exitPos = GameSceneRun::nodes()->GetNode(route.nodes[at + 1])->Position();
      EXPECT_LT(glm::length(ball->transform()->position() - exitPos), 0.051f);
    }
  }
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Clear);
  EXPECT_TRUE(heldAtEntrance) << "the entrance holds the ball";
  ASSERT_GE(touched, 0);
  ASSERT_GE(out, 0);
  EXPECT_NEAR(out - touched, CWarpPieceEntity::kWarpSeconds, 2 * kFrame);
  EXPECT_EQ(ball->PathMoveIds, route.nodes);
  EXPECT_FALSE(in->OutPiece->TriggerObject->activeSelf()) << "the exit saw the ball come out";
  ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 120));
}

// A warp whose exit stands on the goal: the ball comes out in the apple and the course is cleared.
TEST_F(SpecialPieces, AWarpExitOnTheGoalPutsTheBallOnTheApple) {
  const auto routes = gamerun::Routes(51);
  auto onGoal = std::find_if(routes.begin(), routes.end(), [](const coursecheck::RouteReport& r) {
    return r.nodes.size() >= 3 && std::any_of(r.placement.begin(), r.placement.end(), [&](const auto& p) {
             return p.node == r.nodes.back() && p.kind == "WarpOut";
           });
  });
  ASSERT_NE(onGoal, routes.end()) << "course 51 has no route warping onto its goal";
  Play(51);
  ASSERT_EQ(run->Place(gamerun::Placement(*onGoal)), "");
  ASSERT_TRUE(run->PressFinish());
  ASSERT_TRUE(run->Until([] { return CBattleModel::CurrentGameStatus() == eGameStatus::Clear; }, 300));
  EXPECT_EQ(GameSceneRun::ball()->PathMoveIds, onGoal->nodes);
  EXPECT_LT(EnteredAt(S::Explosion), 0);
}

TEST_F(SpecialPieces, AnEntranceWithoutAnExitExplodesHalfASecondAfterTheBallReachesIt) {
  bool warps = false;
  const coursecheck::RouteReport route = WarpRoute(51, warps);
  ASSERT_TRUE(warps);
  // The route's pieces up to its entrance; the exit is never put.
  std::vector<Piece> placement;
  uint32_t entrance = 0;
  for (const auto& p : route.placement) {
    placement.push_back({p.node, p.tunnelId, p.rx, p.ry, p.rz});
    if (p.kind == "WarpIn") {
      entrance = p.node;
      break;
    }
  }
  ASSERT_NE(entrance, 0u);
  Play(51);
  ASSERT_EQ(run->Place(placement), "");
  CWarpPieceEntity* in = WarpOn(entrance);
  ASSERT_NE(in, nullptr);
  ASSERT_TRUE(run->PressFinish());
  double touched = -1;
  for (int guard = 0; guard < 300 && EnteredAt(S::Explosion) < 0; ++guard) {
    run->Frame();
    if (touched < 0 && !in->TriggerObject->activeSelf()) touched = eng::Time::time();
  }
  ASSERT_GE(touched, 0) << "the ball never reached the entrance";
  ASSERT_GE(EnteredAt(S::Explosion), 0) << "no explosion";
  EXPECT_NEAR(EnteredAt(S::Explosion) - touched, CWarpPieceEntity::kWarpSeconds, 2 * kFrame);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Lose);
  EXPECT_EQ(GameSceneRun::ball()->CurState(), eCharacterState::Die);
}

TEST_F(SpecialPieces, DeletingAWarpExitTakesBothPiecesBackAndLeavesTheNormalTray) {
  Play(51);
  uint32_t inId = 0, outId = 0;
  for (const auto& t : *CSV::CSVTunnel::dataMap()) {
    if (t->PieceType == ePieceType::Teleport_In) inId = t->id;
    if (t->PieceType == ePieceType::Teleport_Out) outId = t->id;
  }
  ASSERT_TRUE(inId && outId);
  CBlockComponent* inItem = run->TrayItem(inId);
  CBlockComponent* outItem = run->TrayItem(outId);
  ASSERT_TRUE(inItem && outItem);
  EXPECT_TRUE(outItem->IsLocked()) << "exits are locked while no entrance waits";
  EXPECT_FALSE(Visible(Hint()));

  ASSERT_TRUE(run->DragTrayItem(inId, 6));
  EXPECT_TRUE(inItem->IsLocked());
  EXPECT_FALSE(outItem->IsLocked()) << "an entrance waits: only exits";
  EXPECT_TRUE(Visible(Hint())) << "the prompt to put the exit";
  EXPECT_FALSE(run->DragTrayItem(1, 1)) << "a plain piece cannot be dragged while the entrance waits";

  ASSERT_TRUE(run->DragTrayItem(outId, 7));
  EXPECT_FALSE(Visible(Hint()));
  EXPECT_TRUE(outItem->IsLocked());
  EXPECT_EQ(WarpOn(6)->IDWarp, 1);
  EXPECT_EQ(WarpOn(7)->IDWarp, 1);

  // Hold the exit to select it for deletion, then Delete.
  Hold(run->ScreenOfNode(7), 0.6);
  ButtonUI* del = GameSceneRun::hud()->BtnDelete();
  ASSERT_TRUE(del && Visible(del->ElementObj())) << "the Delete button did not show";
  ASSERT_TRUE(run->TapElement(del->ElementObj()));
  run->Frames(2);
  EXPECT_EQ(GameSceneRun::PieceOn(6), nullptr);
  EXPECT_EQ(GameSceneRun::PieceOn(7), nullptr);
  EXPECT_TRUE(GameSceneRun::pieces()->TunnelsOnGrid().empty());
  EXPECT_EQ(inItem->Block()->Model.AmountLeft.Value(), inItem->Block()->Model.Data->Amount);
  EXPECT_EQ(outItem->Block()->Model.AmountLeft.Value(), outItem->Block()->Model.Data->Amount);
  EXPECT_FALSE(inItem->IsLocked()) << "the normal tray: entrances can be dragged again";
  EXPECT_TRUE(outItem->IsLocked()) << "the normal tray: exits locked";
  EXPECT_FALSE(Visible(Hint()));
  EXPECT_TRUE(run->DragTrayItem(1, 1)) << "plain pieces can be dragged again";
}

TEST_F(SpecialPieces, TheLastCourseClearedOffersNoNext) {
  ASSERT_EQ(Constants::LAST_COURSE, 66u);
  Play(66);
  bool warps = false;
  const coursecheck::RouteReport route = WarpRoute(66, warps);
  ASSERT_EQ(run->Place(gamerun::Placement(route)), "");
  ASSERT_TRUE(run->PressFinish());
  ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 600));
  auto* offer = GameSceneRun::Screen<CGameAdVM>(Panel_Name::GameAds);
  // The first clear of the course, with a medal when the route was its longest.
  ASSERT_TRUE(run->TapElement(Find(clear(), clear()->Shown() == CClearVM::eSubPanel::ClearCourse
                                                ? "Background/Panel_ClearCourse/(Button)ClearCourseOK"
                                                : "Background/Panel_GetMedal/(Button)GetMedalOK")));
  ASSERT_TRUE(run->Until([&] { return offer->IsOpen(); }, 60));
  ASSERT_TRUE(run->TapElement(Find(offer, "Background/(Button)Cancel_EN")));
  ASSERT_TRUE(run->Until(
      [&] { return clear()->IsOpen() && clear()->Shown() == CClearVM::eSubPanel::ClearStage; }, 60));
  EXPECT_FALSE(clear()->IsNextInteractable());
}

namespace {

// Pictures of a stage-5 and a stage-6 course with their special pieces, in one language: the tray while
// an entrance waits for its exit, the board with numbered pairs, and a run. Only when MOSSGROVE_GAME_OUT
// names a folder.
class SpecialPiecesPictures : public SpecialPieces, public ::testing::WithParamInterface<eLanguage> {
 protected:
  void SetUp() override {}
  static std::string Out() {
    const char* out = std::getenv("MOSSGROVE_GAME_OUT");
    return out ? out : "";
  }
  void Shot(const std::string& name) {
    std::filesystem::create_directories(Out());
    run->Frames(3);
    EXPECT_TRUE(run->Capture((std::filesystem::path(Out()) / name).string())) << name;
  }
};

TEST_P(SpecialPiecesPictures, StageFiveAndSixCoursesWithTheirSpecialPieces) {
  if (Out().empty()) GTEST_SKIP() << "MOSSGROVE_GAME_OUT is not set";
  const std::string tag = GetParam() == eLanguage::Japanese ? "ja" : "en";
  Start(GetParam(), true);
  ASSERT_TRUE(run->drawing) << "no window could be opened for pictures";
  for (uint32_t course : {56u, 66u}) {
    Play(course);
    bool warps = false;
    const coursecheck::RouteReport route = WarpRoute(course, warps);
    const std::vector<Piece> all = gamerun::Placement(route);
    std::vector<Piece> upToEntrance;
    for (size_t i = 0; i < all.size(); ++i) {
      upToEntrance.push_back(all[i]);
      if (route.placement[i].kind == "WarpIn") break;
    }
    ASSERT_EQ(run->Place(upToEntrance), "");
    Shot("special_" + std::to_string(course) + "_" + tag + "_waiting.png");
    ASSERT_EQ(run->Place(std::vector<Piece>(all.begin() + long(upToEntrance.size()), all.end())), "");
    Shot("special_" + std::to_string(course) + "_" + tag + "_placed.png");
    ASSERT_TRUE(run->PressFinish());
    run->Wait(1.0);
    Shot("special_" + std::to_string(course) + "_" + tag + "_run.png");
    ASSERT_TRUE(run->Until([&] { return EnteredAt(S::Clear) >= 0; }, 600));
  }
}

std::string LanguageName(const ::testing::TestParamInfo<eLanguage>& p) {
  return p.param == eLanguage::Japanese ? "Japanese" : "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, SpecialPiecesPictures,
                         ::testing::Values(eLanguage::English, eLanguage::Japanese), LanguageName);

}  // namespace
