// Real courses played through the whole game by scripted touches: the course checker's solution for a
// route placed from the HUD's tray, Finish pressed, the ball visiting the route one node per 0.5 s, the
// glow from the moment it touches the apple and the clear 2 s later with its screens and the player's
// record; the same route again, a third route's Blue medal; a board that gives out bursting and losing,
// the reward video's retry with the pieces where they were; a wall facing the ball losing at once; Replay
// and Next reloading the scene after 0.5 s. With MOSSGROVE_GAME_OUT set to a folder (and a display, e.g.
// SDL's offscreen driver on llvmpipe) pictures of the screens are written there in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/cut/Breakable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CBattleModel.h"
#include "game/battle/CCharacterStateController.h"
#include "game/battle/CCharacterStates.h"
#include "game/battle/CTunnelExplosionController.h"
#include "game/board/CCourseLoader.h"
#include "game/board/CMapController.h"
#include "game/data/LayerName.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CGameAdVM.h"
#include "game/screens/game/CLoseVM.h"
#include "game/services/CAdVideoOverlay.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"
#include "tools/coursecheck/CourseCheck.h"

using namespace mossgrove;
using gamerun::GameSceneRun;
using gamerun::Piece;
using S = eBattleState;

namespace {

constexpr double kFrame = 1.0 / 30.0;

// The checker's routes of a course, found on its real board before the game starts.
std::vector<coursecheck::RouteReport> Routes(uint32_t courseId) {
  static std::map<uint32_t, std::vector<coursecheck::RouteReport>> cache;
  if (auto it = cache.find(courseId); it != cache.end()) return it->second;
  mtest::ResetEngine();
  std::string error;
  coursecheck::CourseResult result;
  result.id = courseId;
  if (CCourseLoader::UseDataFolder(gamerun::DataDir(), &error) && CCourseLoader::LoadGlobalTables(&error) &&
      CCourseLoader::SelectCourse(courseId, &error) && CCourseLoader::BuildBoard(&error)) {
    coursecheck::CourseCheck::CheckTables(courseId, result);
    coursecheck::CourseCheck::CheckBoard(result);
  }
  CCourseLoader::DestroyBoard();
  CControllerContainer::Dispose();
  LoadHelper::Reset();
  mtest::ResetEngine();
  EXPECT_TRUE(error.empty()) << error;
  cache[courseId] = result.routeReports;
  return result.routeReports;
}

std::vector<Piece> Placement(const coursecheck::RouteReport& route) {
  std::vector<Piece> out;
  for (const auto& p : route.placement) out.push_back({p.node, p.tunnelId, p.rx, p.ry, p.rz});
  return out;
}

// The routes of a course shorter than its longest road (so no Purple medal comes with them).
std::vector<coursecheck::RouteReport> ShortRoutes(uint32_t courseId) {
  auto all = Routes(courseId);
  size_t longest = 0;
  for (auto& r : all) longest = std::max(longest, r.nodes.size());
  std::vector<coursecheck::RouteReport> out;
  for (auto& r : all)
    if (r.nodes.size() < longest) out.push_back(r);
  return out;
}

eng::GameObject* Find(BaseMediator* screen, const char* path) {
  eng::GameObject* root = screen ? screen->Panelobj() : nullptr;
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}
bool Shown(BaseMediator* screen, const char* path) {
  eng::GameObject* g = Find(screen, path);
  return g && g->activeInHierarchy();
}
std::string TextOf(BaseMediator* screen, const char* path) {
  eng::GameObject* g = Find(screen, path);
  auto* t = g ? g->GetComponent<eng::ui::Text>() : nullptr;
  return t ? t->text() : "";
}

class GamePlay : public ::testing::Test {
 protected:
  void Start(eLanguage lang = eLanguage::English, const std::string& ads = "test") {
    prefs = mtest::ScratchDir("e2e-game");
    GameSceneRun::Options o;
    o.language = lang;
    o.ads = ads;
    o.draw = !Out().empty();
    run = std::make_unique<GameSceneRun>(prefs, o);
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach its home scene";
  }
  void TearDown() override {
    group.Dispose();
    run.reset();
  }
  static std::string Out() {
    const char* out = std::getenv("MOSSGROVE_GAME_OUT");
    return out ? out : "";
  }
  void Shot(const std::string& name) {
    if (Out().empty() || !run->drawing) return;
    std::filesystem::create_directories(Out());
    run->Frames(3);
    EXPECT_TRUE(run->Capture((std::filesystem::path(Out()) / name).string())) << name;
  }
  void Play(uint32_t course) {
    ASSERT_TRUE(run->PlayCourse(course)) << "course " << course << " did not reach Puzzle";
    entered.clear();
    GameSceneRun::battle()->OnEnterState().Subscribe(
        [this](const S& s) { entered.emplace_back(s, eng::Time::time()); }, group);
  }
  double EnteredAt(S s) const {
    double t = -1;
    for (auto& [state, at] : entered)
      if (state == s) t = at;
    return t;
  }
  CClearVM* clear() const { return GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear); }
  CLoseVM* lose() const { return GameSceneRun::Screen<CLoseVM>(Panel_Name::GameLose); }
  CGameAdVM* offer() const { return GameSceneRun::Screen<CGameAdVM>(Panel_Name::GameAds); }

  // Presses Finish and follows the ball: the node it is sent to at each step and when.
  struct Run {
    std::vector<size_t> steps;  // move-state index at each change
    std::vector<double> stepStart;
    double ended = -1;  // when the ball left its move state
    eCharacterState endState = eCharacterState::Idle;
  };
  Run FinishAndFollow(double limit = 15.0) {
    Run r;
    const double start = eng::Time::time();
    EXPECT_TRUE(run->PressFinish()) << "Finish was not shown";
    CCharacterEntity* b = GameSceneRun::ball();
    auto* move = static_cast<CCharacterMoveState*>(b->StateController()->GetState(eCharacterState::Move));
    int last = -1;
    while (eng::Time::time() - start < limit) {
      if (b->CurState() == eCharacterState::Move && move->index != last) {
        last = move->index;
        r.steps.push_back(size_t(last));
        r.stepStart.push_back(eng::Time::time());
      }
      if (b->CurState() != eCharacterState::Move && (last >= 0 || eng::Time::time() > start + 0.2)) break;
      run->Frame();
    }
    r.ended = eng::Time::time();
    r.endState = b->CurState();
    return r;
  }

  std::filesystem::path prefs;
  std::unique_ptr<GameSceneRun> run;
  std::vector<std::pair<S, double>> entered;
  eng::DisposableGroup group;
};

TEST_F(GamePlay, AClearedRouteGlowsAtTheAppleClearsTwoSecondsLaterAndGivesAnApple) {
  const auto routes = ShortRoutes(13);
  ASSERT_GE(routes.size(), 3u);
  Start();
  Play(13);
  const int apples = run->player().Apple;
  ASSERT_EQ(run->Place(Placement(routes[0])), "");
  Run r = FinishAndFollow();
  // One node per 0.5 s, every node of the checker's route, in order.
  EXPECT_EQ(GameSceneRun::ball()->PathMoveIds, routes[0].nodes);
  ASSERT_EQ(r.steps.size(), routes[0].nodes.size());
  for (size_t k = 1; k < r.stepStart.size(); ++k)
    EXPECT_NEAR(r.stepStart[k] - r.stepStart[k - 1], 0.5, kFrame + 1e-6);
  // The glow begins in the frame the ball touched the apple (in its fixed step), before the last step ended.
  EXPECT_EQ(r.endState, eCharacterState::Idle);
  EXPECT_GE(r.ended - EnteredAt(S::Glow), 0.0);
  EXPECT_LT(r.ended - EnteredAt(S::Glow), kFrame);
  EXPECT_LT(r.ended, r.stepStart.back() + 0.5);
  ASSERT_TRUE(run->Until([&] { return EnteredAt(S::Clear) >= 0; }, 200));
  EXPECT_NEAR(EnteredAt(S::Clear) - EnteredAt(S::Glow), 2.0, kFrame + 1e-6);
  EXPECT_LT(EnteredAt(S::Cooldown), 0.0);
  run->Frames(3);
  EXPECT_TRUE(clear()->IsOpen());
  EXPECT_EQ(clear()->Shown(), CClearVM::eSubPanel::ClearCourse);
  EXPECT_TRUE(Shown(clear(), "Background/Panel_ClearCourse"));
  EXPECT_EQ(TextOf(clear(), "Background/Panel_ClearCourse/(Text)ClearCourse_Content"), "Get an apple!");
  EXPECT_EQ(run->player().Apple, apples + 1);
  Shot("clear_course_en.png");
}

}  // namespace
