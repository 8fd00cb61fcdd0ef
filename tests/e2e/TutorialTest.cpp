// The whole tutorial on a very first start, played by scripted input only: the init scene sends the player
// into course 1, and each step is done where the overlay's hand points (its start and end points for the
// drags and turns), until the clear screen's OK goes home. Before each taught action, actions the step does
// not teach are tried and must change nothing. Played once with touches and once with a mouse (no touch
// screen: the two-finger step takes the wheel). With MOSSGROVE_TUTORIAL_OUT set to a folder (and a display,
// e.g. SDL's offscreen driver) a picture of every step is written there, in English and Japanese.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/battle/CCharacterEntity.h"
#include "game/board/CMapController.h"
#include "game/data/CSVTutorial.h"
#include "game/screens/game/CClearVM.h"
#include "game/tutorial/CTutorialController.h"
#include "game/tutorial/CTutorialStates.h"
#include "game/tutorial/CTutorialVM.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ImageUI.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using gamerun::GameSceneRun;

namespace {

enum class Device { Touch, Mouse };

CTutorialController* tutorial() {
  return CControllerContainer::Peek<CTutorialController>();
}
CTutorialVM* overlay() {
  return GameSceneRun::Screen<CTutorialVM>(Panel_Name::Tutorial);
}

eng::GameObject* FindBelow(eng::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (int i = 0; i < root->transform()->childCount(); ++i)
    if (eng::GameObject* g = FindBelow(root->transform()->GetChild(i)->gameObject(), name)) return g;
  return nullptr;
}

class Tutorial : public ::testing::TestWithParam<std::tuple<Device, eLanguage>> {
 protected:
  void SetUp() override {
    device = std::get<0>(GetParam());
    prefs = mtest::ScratchDir("e2e-tutorial");
    GameSceneRun::Options o;
    o.language = std::get<1>(GetParam());
    o.returning = false;  // the very first start
    o.draw = !Out().empty();
    run = std::make_unique<GameSceneRun>(prefs, o);
    eng::Input::SetTouchSupported(device == Device::Touch);
    CSplashScreen::LoadFirstScene();
    ASSERT_TRUE(run->WaitForPuzzle()) << "the first start did not reach the tutorial course's puzzle";
  }
  void TearDown() override { run.reset(); }

  static std::string Out() {
    const char* out = std::getenv("MOSSGROVE_TUTORIAL_OUT");
    return out ? out : "";
  }
  void Shot(uint32_t row) {
    if (Out().empty() || !run->drawing) return;
    std::filesystem::create_directories(Out());
    run->Wait(0.5);
    const std::string lang = std::get<1>(GetParam()) == eLanguage::Japanese ? "jp" : "en";
    const std::string dev = device == Device::Touch ? "touch" : "mouse";
    const std::string name = "step" + std::string(row % 1000 < 10 ? "0" : "") + std::to_string(row % 1000) +
                             "-" + dev + "-" + lang + ".png";
    EXPECT_TRUE(run->Capture((std::filesystem::path(Out()) / name).string())) << name;
  }

  // ---- Input of the chosen device (screen pixels) ----
  void Down(eng::Vec2 p) {
    if (device == Device::Touch)
      run->finger.TouchDown(0, p);
    else
      run->finger.MouseDown(0, p);
  }
  void Move(eng::Vec2 p) {
    if (device == Device::Touch)
      run->finger.TouchMove(0, p);
    else
      run->finger.MouseMove(p);
  }
  void Up(eng::Vec2 p) {
    if (device == Device::Touch)
      run->finger.TouchUp(0, p);
    else
      run->finger.MouseUp(0, p);
  }
  void Tap(eng::Vec2 p) {
    Down(p);
    run->Frame();
    Up(p);
    run->Frames(2);
  }
  void Drag(eng::Vec2 from, eng::Vec2 to, int steps, double rest = 0.0) {
    Down(from);
    run->Frame();
    if (rest > 0) run->Wait(rest);
    for (int i = 1; i <= steps; ++i) {
      Move(from + (to - from) * (float(i) / float(steps)));
      run->Frame();
    }
    Up(to);
    run->Frames(2);
  }
  /// A tap of the chosen device on the middle of a shown canvas element.
  bool TapElement(eng::GameObject* element) {
    if (!element || !element->activeInHierarchy()) return false;
    Tap(GameSceneRun::ScreenOfElement(element));
    return true;
  }
  bool PressFinish() { return TapElement(GameSceneRun::hud()->BtnFinish()->ElementObj()); }
  void Hold(eng::Vec2 p, double seconds) {
    Down(p);
    run->Frame();
    run->Wait(seconds);
    Up(p);
    run->Frames(2);
  }

  // ---- The overlay's hand ----
  static eng::Vec2 Hand() {
    eng::ui::RectTransform* h = overlay() ? overlay()->Hand() : nullptr;
    if (!h) return eng::Vec2(-1.0f);
    const eng::Vec3 p = h->position();
    return eng::Vec2(p.x, p.y);
  }
  static eState Phase() {
    auto* s = dynamic_cast<CTutorialAnimatedState*>(tutorial()->Current());
    return s ? s->state.Value() : eState::MouseDown;
  }
  /// The hand's place when its loop enters `phase` (the start or the end of what it shows).
  eng::Vec2 HandAt(eState phase) {
    bool other = false;
    EXPECT_TRUE(run->Until(
        [&] {
          if (Phase() != phase) other = true;
          return other && Phase() == phase;
        },
        400))
        << "the hand's loop never entered phase " << int(phase);
    run->Frame();
    return Hand();
  }

  /// Waits for row `id` to be the running step.
  bool AtRow(uint32_t id) {
    return run->Until(
        [&] {
          auto* t = tutorial();
          return t && t->TutorialStep() && t->TutorialStep()->id == id && !t->IsChanging() &&
                 t->CurState() != eTutorialState::None;
        },
        600);
  }
  bool Ended() {
    return run->Until(
        [] { return tutorial()->CurState() == eTutorialState::None && !tutorial()->IsChanging(); }, 60);
  }
  uint32_t Row(uint32_t touchRow) const { return device == Device::Touch ? touchRow : touchRow + 1000; }

  eng::Quat BoardRotation() const { return CMapController::Root->transform()->rotation(); }
  bool BoardTurned(const eng::Quat& before) const {
    return std::fabs(glm::dot(before, BoardRotation())) < 0.99999f;
  }
  eng::Vec2 Tray(uint32_t tunnelId) const {
    CBlockComponent* item = run->TrayItem(tunnelId);
    return item && item->DragObject() ? GameSceneRun::ScreenOfElement(item->DragObject()) : eng::Vec2(-1.0f);
  }
  size_t PiecesOnBoard() const {
    size_t n = 0;
    for (uint32_t node = 1; node <= 6; ++node) n += GameSceneRun::PieceOn(node) ? 1 : 0;
    return n;
  }
  bool BallRolling() const {
    CCharacterEntity* b = GameSceneRun::ball();
    return b && b->CurState() == eCharacterState::Move;
  }
  /// Finish pressed where the step does not teach it: the ball stays put.
  void FinishRefused() {
    eng::GameObject* finish = GameSceneRun::hud()->BtnFinish()->ElementObj();
    EXPECT_FALSE(tutorial()->CheckAction(eAction::ClickObject, finish)) << "Finish allowed";
    if (!finish->activeInHierarchy()) return;
    ASSERT_TRUE(PressFinish());
    run->Wait(0.3);
    EXPECT_FALSE(BallRolling()) << "Finish started the ball in a step that does not teach it";
  }

  Device device = Device::Touch;
  std::filesystem::path prefs;
  std::unique_ptr<GameSceneRun> run;
  eng::LogCapture log;
};

TEST_P(Tutorial, FirstStartPlaysTheWholeTutorialWhereTheHandPoints) {
  // 1. The goal: the ball and the apple through two holes in the mask; only OK goes on.
  ASSERT_TRUE(AtRow(Row(1)));
  run->Frames(2);
  CTutorialVM* vm = overlay();
  ASSERT_NE(vm, nullptr);
  EXPECT_TRUE(vm->ImgMask1()->Active());
  EXPECT_TRUE(vm->ImgMask2()->Active()) << "the goal shows the ball and the apple";
  EXPECT_FALSE(vm->ImgMask1()->ElementObj()->transform()->position() ==
               vm->ImgMask2()->ElementObj()->transform()->position());
  Shot(Row(1));
  Drag(Tray(2), run->ScreenOfNode(1), 10);
  run->Wait(0.3);
  EXPECT_EQ(PiecesOnBoard(), 0u) << "a drag from the tray went through during the goal";
  ASSERT_TRUE(TapElement(vm->BtnOK()->ElementObj()));

  // 2-4. Three drags from the tray, each from the item the hand starts on to the node it ends on.
  const uint32_t nodes[] = {1, 5, 2};
  const uint32_t wrongItem[] = {1, 2, 1};
  for (int i = 0; i < 3; ++i) {
    const uint32_t row = Row(2 + uint32_t(i));
    ASSERT_TRUE(AtRow(row)) << "row " << row;
    EXPECT_TRUE(log.Contains("Drag Panel_Game/Root/Panel_Blocks/(DynamicComponent)Blocks/BlockComponent_"));
    const eng::Vec2 from = HandAt(eState::MouseDown);
    const eng::Vec2 to = HandAt(eState::MouseUp);
    EXPECT_LT(glm::length(to - run->ScreenOfNode(nodes[i])), 12.0f)
        << "the hand ends beside node " << nodes[i];
    Shot(row);
    const size_t before = PiecesOnBoard();
    // The other tray item, and the right item onto a different free node: both refused.
    if (run->TrayItem(wrongItem[i]) && run->TrayItem(wrongItem[i])->Block()->Model.AmountLeft.Value() > 0) {
      Drag(Tray(wrongItem[i]), run->ScreenOfNode(nodes[i]), 10);
      run->Wait(0.3);
      EXPECT_EQ(PiecesOnBoard(), before) << "the tray item the step does not name was put";
    }
    Drag(from, run->ScreenOfNode(6), 10);
    run->Wait(0.3);
    EXPECT_EQ(PiecesOnBoard(), before) << "a drop on a node the step does not name was put";
    Drag(from, to, 12);
    run->Wait(0.3);
    ASSERT_NE(GameSceneRun::PieceOn(nodes[i]), nullptr)
        << "the drag the hand shows put no piece on node " << nodes[i];
  }

  // 5. Select the piece that faces the wrong way; a tap on another piece is refused.
  ASSERT_TRUE(AtRow(Row(5)));
  EXPECT_TRUE(log.Contains("Need Click Piece_2"));
  run->Wait(0.1);
  Shot(Row(5));
  Tap(run->ScreenOfNode(1));
  run->Wait(0.1);
  EXPECT_EQ(GameSceneRun::pieces()->SelectedTunnel.Value(), nullptr)
      << "a tap on a piece the step does not name";
  Tap(Hand());
  ASSERT_TRUE(run->Until([] { return GameSceneRun::pieces()->SelectedTunnel.Value() != nullptr; }, 30));

  // 6. Turn it over: Finish is refused; the drag the hand shows (up, 180 degrees' worth) ends the step.
  ASSERT_TRUE(AtRow(Row(6)));
  const eng::Vec2 start = HandAt(eState::MouseDown);
  const eng::Vec2 end = HandAt(eState::MouseUp);
  ASSERT_GT(glm::length(end - start), 1.0f);
  Shot(Row(6));
  FinishRefused();
  const eng::Vec2 along = glm::normalize(end - start) * 150.0f;  // 1.2 degrees a pixel
  const eng::Vec2 on = run->ScreenOfNode(2);
  Drag(on, on + along, 10, 0.1);
  run->Wait(0.5);

  // 7. Let go with a tap anywhere (the full-screen button); the hand is hidden.
  ASSERT_TRUE(AtRow(Row(7))) << "the turn did not end the step";
  EXPECT_TRUE(log.Contains("Need Click Anywhere"));
  EXPECT_FALSE(vm->Hand()->gameObject()->activeSelf());
  EXPECT_TRUE(vm->BtnEveryWhere()->Active());
  Shot(Row(7));
  FinishRefused();
  Tap(GameSceneRun::ScreenOf(CMapController::Root->transform()->position()));
  ASSERT_TRUE(run->Until([] { return GameSceneRun::pieces()->SelectedTunnel.Value() == nullptr; }, 30));

  // 8. Turn the board with one finger (the mouse's drag); a long press on a piece is refused.
  ASSERT_TRUE(AtRow(Row(8)));
  const eng::Vec2 from = HandAt(eState::MouseDown);
  const eng::Vec2 to = HandAt(eState::MouseUp);
  Shot(Row(8));
  eng::Quat before = BoardRotation();
  Hold(run->ScreenOfNode(1), 1.5);
  EXPECT_EQ(GameSceneRun::pieces()->SelectedTunnel.Value(), nullptr) << "a long press went through";
  if (device == Device::Touch) {
    // A twist of two fingers: refused here.
    const eng::Vec2 c = run->ScreenOfNode(5);
    run->finger.TouchDown(0, c + eng::Vec2(-150, 0));
    run->finger.TouchDown(1, c + eng::Vec2(150, 0));
    run->Frame();
    for (int i = 1; i <= 10; ++i) {
      const float a = float(i) * 0.025f;
      run->finger.TouchMove(0, c - eng::Vec2(std::cos(a), std::sin(a)) * 150.0f);
      run->finger.TouchMove(1, c + eng::Vec2(std::cos(a), std::sin(a)) * 150.0f);
      run->Frame();
    }
    run->finger.TouchUp(0);
    run->finger.TouchUp(1);
    run->Frames(3);
    EXPECT_FALSE(BoardTurned(before)) << "a two-finger twist turned the board in the one-finger step";
  }
  Drag(from, to, 15);
  run->Wait(0.1);
  EXPECT_TRUE(BoardTurned(before)) << "the drag the hand shows did not turn the board";

  // 9. Two fingers (with a mouse: the wheel or the drag). A one-finger turn is refused on a touch screen.
  ASSERT_TRUE(AtRow(Row(9)));
  EXPECT_EQ(log.Contains("no touch screen"), device == Device::Mouse);
  run->Wait(1.0);
  Shot(Row(9));
  EXPECT_NE(vm->Hand()->parent()->gameObject()->name(), "Panel_Tutorial") << "the hands circle a centre";
  before = BoardRotation();
  if (device == Device::Touch) {
    Drag(from, to, 15);
    run->Wait(0.1);
    EXPECT_FALSE(BoardTurned(before)) << "a one-finger turn went through in the two-finger step";
    const eng::Vec2 c = run->ScreenOfNode(5);
    run->finger.TouchDown(0, c + eng::Vec2(-150, 0));
    run->finger.TouchDown(1, c + eng::Vec2(150, 0));
    run->Frame();
    for (int i = 1; i <= 10; ++i) {
      const float a = float(i) * 0.025f;
      run->finger.TouchMove(0, c - eng::Vec2(std::cos(a), std::sin(a)) * 150.0f);
      run->finger.TouchMove(1, c + eng::Vec2(std::cos(a), std::sin(a)) * 150.0f);
      run->Frame();
    }
    run->finger.TouchUp(0);
    run->finger.TouchUp(1);
    run->Frames(3);
    EXPECT_TRUE(BoardTurned(before)) << "the twist did not turn the board";
  } else {
    FinishRefused();
    run->finger.MouseMove(run->ScreenOfNode(5));
    run->finger.Scroll(1.0f);
    run->Frames(3);
  }

  // 10. Finish: the apple guide shows; a tap on a piece is refused; Finish starts the ball and ends the
  // tutorial.
  ASSERT_TRUE(AtRow(Row(10)));
  EXPECT_TRUE(vm->ImgApple()->Active());
  EXPECT_LT(
      glm::length(Hand() - GameSceneRun::ScreenOfElement(GameSceneRun::hud()->BtnFinish()->ElementObj())),
      2.0f);
  Shot(Row(10));
  Tap(run->ScreenOfNode(5));
  run->Wait(0.1);
  EXPECT_EQ(GameSceneRun::pieces()->SelectedTunnel.Value(), nullptr);
  ASSERT_TRUE(PressFinish());
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(tutorial()->CheckAction(eAction::DragObject, nullptr)) << "after the last row all is allowed";
  EXPECT_FALSE(vm->Hand()->gameObject()->activeSelf());

  // The clear, and its OK goes home.
  CClearVM* clear = GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear);
  ASSERT_TRUE(run->Until([&] { return clear && clear->IsOpen(); }, 300))
      << "the route did not clear the course";
  run->Wait(1.0);
  eng::GameObject* ok = FindBelow(clear->Panelobj(), "(Button)ClearCourseOK");
  ASSERT_TRUE(run->Until([&] { return ok && ok->activeInHierarchy(); }, 200));
  ASSERT_TRUE(TapElement(ok));
  EXPECT_TRUE(run->Until([] { return GameSceneRun::AtHome(); }, 3000))
      << "the tutorial's clear did not go home";
  EXPECT_FALSE(log.Contains("Load error"));

  // What the settings' tutorial button calls: course 1 again, the tutorial from its first row.
  ASSERT_TRUE(CStageCourseModel::PlayTutorial());
  ASSERT_TRUE(run->WaitForPuzzle());
  ASSERT_TRUE(AtRow(Row(1))) << "the replayed tutorial did not begin at its first row";
  EXPECT_FALSE(tutorial()->CheckAction(eAction::DragObject, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Devices, Tutorial,
                         ::testing::Values(std::make_tuple(Device::Touch, eLanguage::English),
                                           std::make_tuple(Device::Mouse, eLanguage::English),
                                           std::make_tuple(Device::Touch, eLanguage::Japanese),
                                           std::make_tuple(Device::Mouse, eLanguage::Japanese)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param) == Device::Touch ? "Touch" : "Mouse") +
                                  (std::get<1>(param.param) == eLanguage::Japanese ? "Japanese" : "English");
                         });

}  // namespace
