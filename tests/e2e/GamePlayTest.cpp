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
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"
#include "tools/coursecheck/CourseCheck.h"

using namespace mossgrove;
using gamerun::GameSceneRun;
using gamerun::Piece;
using S = eBattleState;

namespace {

constexpr double kFrame = 1.0 / 30.0;

using gamerun::Placement;
using gamerun::Routes;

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
  // The run's sounds: the rolling loop from the first step, the ball's jingle at the touch, the clear
  // screen's jingle and the play music again 1.528 s after it.
  auto* audio = GameSceneRun::audio();
  ASSERT_NE(audio, nullptr);
  auto rolls = audio->PlaysOf("SE_11");
  ASSERT_FALSE(rolls.empty());
  EXPECT_NEAR(rolls.front().gameTime, r.stepStart.front(), kFrame);
  auto touch = audio->PlaysOf("SE_12");
  ASSERT_EQ(touch.size(), 1u);
  EXPECT_NEAR(touch.front().gameTime, EnteredAt(S::Glow), kFrame);
  run->Wait(2.0);
  auto jingle = audio->PlaysOf("SE_16");
  ASSERT_EQ(jingle.size(), 1u);
  EXPECT_NEAR(jingle.front().gameTime, EnteredAt(S::Clear), kFrame);
  bool music = false;
  for (const auto& e : audio->PlaysOf("BGM_02"))
    music = music || std::fabs(e.gameTime - (jingle.front().gameTime + 1.528)) < kFrame + 1e-6;
  EXPECT_TRUE(music) << "no play music 1.528 s after the clear jingle";
  Shot("clear_course_en.png");
}

}  // namespace

namespace {

// Leaves a clear screen for the summary the way a player does: OK, then No thanks on the offer.
void ToSummary(GameSceneRun& run, CClearVM* clear, CGameAdVM* offer) {
  ASSERT_TRUE(run.TapElement(Find(clear, "Background/Panel_ClearCourse/(Button)ClearCourseOK")));
  ASSERT_TRUE(run.Until([&] { return offer->IsOpen(); }, 60));
  ASSERT_TRUE(run.TapElement(Find(offer, "Background/(Button)Cancel_EN")));
  ASSERT_TRUE(
      run.Until([&] { return clear->IsOpen() && clear->Shown() == CClearVM::eSubPanel::ClearStage; }, 60));
}

// Taps a summary button and answers how long the new game scene took to come (-1: it never came).
double TapAndTimeTheReload(GameSceneRun& run, eng::GameObject* button) {
  auto* before = SceneFrameWork::SceneFactory::Current();
  const double t0 = eng::Time::time();
  if (!run.TapElement(button)) return -1;
  const double tapped = eng::Time::time() - kFrame;  // the tap's up landed one frame before it returned
  if (!run.Until([&] { return SceneFrameWork::SceneFactory::Current() != before; }, 120)) return -1;
  (void)t0;
  return eng::Time::time() - tapped;
}

TEST_F(GamePlay, TheSameRouteAgainGivesNoAppleAndAThirdRouteGivesTheBlueMedalThenReplayAndNextReload) {
  const auto routes = ShortRoutes(13);
  ASSERT_GE(routes.size(), 3u);
  Start();
  Play(13);
  const int apples = run->player().Apple;
  ASSERT_EQ(run->Place(Placement(routes[0])), "");
  FinishAndFollow();
  ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 200));
  ToSummary(*run, clear(), offer());
  EXPECT_TRUE(Shown(clear(), "Background/Panel_ClearStage/(Text)ClearStage_Content"));

  // Replay: the clear screen closes at once and the scene comes back 0.5 s later.
  const double reload =
      TapAndTimeTheReload(*run, Find(clear(), "Background/Panel_ClearStage/(Button)Replay"));
  EXPECT_NEAR(reload, 0.5, kFrame + 1e-6);
  ASSERT_TRUE(run->WaitForPuzzle());
  entered.clear();
  GameSceneRun::battle()->OnEnterState().Subscribe(
      [this](const S& s) { entered.emplace_back(s, eng::Time::time()); }, group);
  ASSERT_EQ(run->Place(Placement(routes[0])), "");
  FinishAndFollow();
  ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 200));
  EXPECT_EQ(TextOf(clear(), "Background/Panel_ClearCourse/(Text)ClearCourse_Content"),
            "This route has already been cleared.");
  EXPECT_EQ(run->player().Apple, apples + 1);
  ToSummary(*run, clear(), offer());
  EXPECT_FALSE(Shown(clear(), "Background/Panel_ClearStage/(Text)ClearStage_Content"));

  for (int k = 1; k <= 2; ++k) {
    ASSERT_GT(TapAndTimeTheReload(*run, Find(clear(), "Background/Panel_ClearStage/(Button)Replay")), 0.0);
    ASSERT_TRUE(run->WaitForPuzzle());
    ASSERT_EQ(run->Place(Placement(routes[k])), "");
    FinishAndFollow();
    ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 200));
    if (k == 1) ToSummary(*run, clear(), offer());
  }
  // The third apple of the course: the Blue medal panel, not the course-cleared one.
  EXPECT_EQ(run->player().Apple, apples + 3);
  EXPECT_EQ(clear()->Shown(), CClearVM::eSubPanel::GetMedal);
  EXPECT_TRUE(Shown(clear(), "Background/Panel_GetMedal/(Image)Medal1_EN"));
  EXPECT_FALSE(Shown(clear(), "Background/Panel_GetMedal/(Image)Medal2_EN"));
  const CourseData* record = run->player().Stages.GetStage(1)->GetCourse(13);
  EXPECT_EQ(record->MedalCollected, std::vector<eMedal>{eMedal::Blue});

  // Next: the following course, 0.5 s later.
  ASSERT_TRUE(run->TapElement(Find(clear(), "Background/Panel_GetMedal/(Button)GetMedalOK")));
  ASSERT_TRUE(run->Until([&] { return offer()->IsOpen(); }, 60));
  ASSERT_TRUE(run->TapElement(Find(offer(), "Background/(Button)Cancel_EN")));
  ASSERT_TRUE(run->Until([&] { return clear()->Shown() == CClearVM::eSubPanel::ClearStage; }, 60));
  EXPECT_TRUE(clear()->IsNextInteractable());
  EXPECT_NEAR(TapAndTimeTheReload(*run, Find(clear(), "Background/Panel_ClearStage/(Button)Next")), 0.5,
              kFrame + 1e-6);
  EXPECT_EQ(CStageCourseModel::CourseID, 14u);
  ASSERT_TRUE(run->WaitForPuzzle());
}

TEST_F(GamePlay, ABoardThatGivesOutBurstsLosesAndAWatchedVideoRetriesWithThePiecesInPlace) {
  const auto routes = ShortRoutes(13);
  ASSERT_FALSE(routes.empty());
  Start();
  Play(13);
  // The route without its last piece: the ball runs out of tunnel before the apple.
  std::vector<Piece> placement = Placement(routes[0]);
  placement.erase(std::remove_if(placement.begin(), placement.end(),
                                 [&](const Piece& p) { return p.node == routes[0].nodes.back(); }),
                  placement.end());
  ASSERT_EQ(run->Place(placement), "");
  std::map<uint32_t, eng::Quat> before;
  for (const Piece& p : placement)
    before[p.node] = GameSceneRun::PieceOn(p.node)->transform()->localRotation();
  Run r = FinishAndFollow();
  EXPECT_EQ(r.endState, eCharacterState::Die);
  EXPECT_NEAR(EnteredAt(S::Explosion), r.ended, kFrame);
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Lose);
  // The pieces are hidden and their stand-ins cut into more parts than there were stand-ins.
  run->Frames(6);
  auto* explosion = CControllerContainer::Peek<CTunnelExplosionController>();
  ASSERT_NE(explosion->Holder(), nullptr);
  size_t parts = 0;
  explosion->Holder()->ForEachInTree([&](eng::GameObject& g) {
    if (g.GetComponent<eng::cut::Breakable>() && g.activeInHierarchy() && !g.IsDestroyRequested()) ++parts;
  });
  EXPECT_GT(parts, explosion->Explosions().size() * 2);
  for (const Piece& p : placement) EXPECT_FALSE(GameSceneRun::PieceOn(p.node)->gameObject()->activeSelf());
  ASSERT_TRUE(run->Until([&] { return EnteredAt(S::Lose) >= 0; }, 120));
  EXPECT_NEAR(EnteredAt(S::Lose) - EnteredAt(S::Explosion), 2.0, kFrame + 1e-6);
  run->Frames(2);
  EXPECT_TRUE(lose()->IsOpen());
  EXPECT_TRUE(Shown(lose(), "Background/Panel_Lose"));
  EXPECT_FALSE(Shown(lose(), "Background/Panel_GameOver"));

  // LoseOK opens the offer; its video button waits for a loaded video.
  ASSERT_TRUE(run->TapElement(Find(lose(), "Background/Panel_Lose/(Button)LoseOK")));
  ASSERT_TRUE(run->Until([&] { return offer()->IsOpen(); }, 30));
  EXPECT_FALSE(lose()->IsOpen());
  EXPECT_FALSE(Shown(offer(), "Background/(Button)Guide_EN"));
  auto* view = offer()->ViewButton();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->Button()->interactable());
  ASSERT_TRUE(run->Until([&] { return view->Button()->interactable(); }, 300)) << "no video became ready";
  ASSERT_TRUE(run->TapElement(view->ElementObj()));
  auto* ads = &eng::services::AdService::Current();
  ASSERT_TRUE(ads->showing() != nullptr) << "the video did not start";
  // The countdown runs out (5 s of real time), then the player closes the video.
  ASSERT_TRUE(run->Until([&] { return ads->secondsLeft() == 0; }, 400));
  eng::GameObject* overlay = nullptr;
  for (eng::Scene* sc : {&eng::World::ActiveScene(), &eng::World::PersistentScene()})
    if (!overlay) overlay = sc->FindByPath("AdOverlay/(Button)Close");
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(run->TapElement(overlay));
  ASSERT_TRUE(run->Until([] { return GameSceneRun::InPuzzle(); }, 30));
  // The retry went through its own state straight on to Puzzle.
  EXPECT_GT(EnteredAt(S::Retry), EnteredAt(S::Lose));
  EXPECT_DOUBLE_EQ(EnteredAt(S::Puzzle), EnteredAt(S::Retry));
  EXPECT_EQ(CBattleModel::CurrentGameStatus(), eGameStatus::Playing);
  EXPECT_FALSE(offer()->IsOpen());
  EXPECT_FALSE(lose()->IsOpen());
  EXPECT_EQ(GameSceneRun::ball()->CurState(), eCharacterState::Idle);
  EXPECT_EQ(explosion->Explosions().size(), 0u);
  for (const Piece& p : placement) {
    CTunnelEntity* piece = GameSceneRun::PieceOn(p.node);
    ASSERT_NE(piece, nullptr) << "node " << p.node;
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    EXPECT_GT(std::fabs(glm::dot(before[p.node], piece->transform()->localRotation())), 0.9999f);
  }
}

TEST_F(GamePlay, AWallOfTheStartPieceFacingTheBallLosesAtOnce) {
  const auto routes = ShortRoutes(13);
  ASSERT_FALSE(routes.empty());
  Start();
  Play(13);
  ASSERT_EQ(run->Place(Placement(routes[0])), "");
  // Turn the start node's piece by a quarter until one of its walls stands between the ball and the node.
  const uint32_t start = routes[0].nodes.front();
  CTunnelEntity* piece = GameSceneRun::PieceOn(start);
  const uint32_t mask = eng::Layers::GetMask({LayerName::Default});
  auto blocked = [&] {
    return eng::PhysicsWorld::Linecast(GameSceneRun::ball()->transform()->position(),
                                       GameSceneRun::nodes()->GetNode(start)->Position(), mask)
        .has_value();
  };
  ASSERT_FALSE(blocked());
  for (int turn = 0; turn < 3 && !blocked(); ++turn) {
    const eng::Vec2 at = run->ScreenOfNode(start);
    run->Tap(at);
    ASSERT_EQ(GameSceneRun::pieces()->SelectedTunnel.Value(), piece);
    run->SlowDrag(at, at + eng::Vec2(-90.0f / 1.2f, 0.0f), 8);
    run->Wait(0.25);
    run->Tap(run->Beside());
    run->Wait(0.1);
  }
  ASSERT_TRUE(blocked()) << "no quarter turn closed the start piece towards the ball";
  ASSERT_TRUE(run->PressFinish());
  // The press is the last frame the tap took: the battle was already in Explosion by then.
  EXPECT_EQ(GameSceneRun::battle()->CurBattleState(), S::Explosion);
  EXPECT_EQ(GameSceneRun::ball()->CurState(), eCharacterState::Die);
  EXPECT_TRUE(GameSceneRun::ball()->PathMoveIds.empty());
}

// Pictures of the game's screens in one language: a course mid-run, the clear screen's course-cleared and
// medal panels, the lose screen, the offer and the video. Only when pictures were asked for.
class GamePictures : public GamePlay, public ::testing::WithParamInterface<eLanguage> {};

TEST_P(GamePictures, TheGameScreens) {
  if (Out().empty()) GTEST_SKIP() << "MOSSGROVE_GAME_OUT is not set";
  const eLanguage lang = GetParam();
  const std::string tag = lang == eLanguage::Japanese ? "ja" : "en";
  const auto routes = Routes(11);  // every route of course 11 is its longest: the first clear wins Purple
  ASSERT_FALSE(routes.empty());
  Start(lang);
  ASSERT_TRUE(run->drawing) << "no window could be opened for pictures";
  Play(11);
  Shot("game_" + tag + "_puzzle.png");
  ASSERT_EQ(run->Place(Placement(routes[0])), "");
  ASSERT_TRUE(run->PressFinish());
  run->Wait(1.2);
  Shot("game_" + tag + "_mid_run.png");
  ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 300));
  Shot("game_" + tag + "_clear_medal.png");
  const char* cancel =
      lang == eLanguage::Japanese ? "Background/(Button)Cancel_JP" : "Background/(Button)Cancel_EN";
  ASSERT_TRUE(run->TapElement(Find(clear(), "Background/Panel_GetMedal/(Button)GetMedalOK")));
  ASSERT_TRUE(run->Until([&] { return offer()->IsOpen(); }, 60));
  run->Wait(2.5);
  Shot("game_" + tag + "_offer_clear.png");
  ASSERT_TRUE(run->TapElement(Find(offer(), cancel)));
  ASSERT_TRUE(run->Until([&] { return clear()->Shown() == CClearVM::eSubPanel::ClearStage; }, 60));
  Shot("game_" + tag + "_clear_summary.png");
  ASSERT_GT(TapAndTimeTheReload(*run, Find(clear(), "Background/Panel_ClearStage/(Button)Replay")), 0.0);
  ASSERT_TRUE(run->WaitForPuzzle());
  ASSERT_EQ(run->Place(Placement(routes[1])), "");
  ASSERT_TRUE(run->PressFinish());
  ASSERT_TRUE(run->Until([&] { return clear()->IsOpen(); }, 300));
  if (clear()->Shown() == CClearVM::eSubPanel::ClearCourse) Shot("game_" + tag + "_clear_course.png");
  // A lost run: the same route without its goal piece.
  ASSERT_TRUE(run->TapElement(Find(clear(), clear()->Shown() == CClearVM::eSubPanel::ClearCourse
                                                ? "Background/Panel_ClearCourse/(Button)ClearCourseOK"
                                                : "Background/Panel_GetMedal/(Button)GetMedalOK")));
  ASSERT_TRUE(run->Until([&] { return offer()->IsOpen(); }, 60));
  ASSERT_TRUE(run->TapElement(Find(offer(), cancel)));
  ASSERT_TRUE(run->Until([&] { return clear()->Shown() == CClearVM::eSubPanel::ClearStage; }, 60));
  ASSERT_GT(TapAndTimeTheReload(*run, Find(clear(), "Background/Panel_ClearStage/(Button)Replay")), 0.0);
  ASSERT_TRUE(run->WaitForPuzzle());
  std::vector<Piece> placement = Placement(routes[0]);
  placement.pop_back();
  ASSERT_EQ(run->Place(placement), "");
  ASSERT_TRUE(run->PressFinish());
  ASSERT_TRUE(run->Until([&] { return GameSceneRun::battle()->CurBattleState() == S::Explosion; }, 300));
  run->Frames(8);
  Shot("game_" + tag + "_explosion.png");
  ASSERT_TRUE(run->Until([&] { return lose()->IsOpen(); }, 120));
  run->Frames(3);
  Shot("game_" + tag + "_lose.png");
  ASSERT_TRUE(run->TapElement(Find(lose(), "Background/Panel_Lose/(Button)LoseOK")));
  ASSERT_TRUE(run->Until([&] { return offer()->IsOpen(); }, 60));
  ASSERT_TRUE(run->Until([&] { return offer()->ViewButton()->Button()->interactable(); }, 300));
  Shot("game_" + tag + "_offer_lose.png");
  ASSERT_TRUE(run->TapElement(offer()->ViewButton()->ElementObj()));
  run->Wait(2.0);
  Shot("game_" + tag + "_video.png");
}

std::string LanguageName(const ::testing::TestParamInfo<eLanguage>& p) {
  return p.param == eLanguage::Japanese ? "Japanese" : "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, GamePictures, ::testing::Values(eLanguage::English, eLanguage::Japanese),
                         LanguageName);

}  // namespace
