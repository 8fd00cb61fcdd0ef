// The board view as a new player sees it, through the whole game on the real content. Headless: on every
// shipped course the starting view shows every node, the ball at its start and the apple between the
// HUD's top bar and the tray, measured on the HUD's own elements. Drawn (label render): pictures of the
// starting view of three courses of different sizes, a tray with a locked item and a drag in progress,
// compared with the references in tests/e2e/ref/ (MOSSGROVE_UPDATE_REFS=1 rewrites them; a mismatch
// writes the picture and a difference picture to MOSSGROVE_BOARD_OUT or test-output/boardview).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/PngCodec.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/eBattleState.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CMapController.h"
#include "game/camera/CCameraController.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

using gamerun::GameSceneRun;
using namespace mossgrove;

namespace {

bool DrawMode() {
  const char* v = std::getenv("MOSSGROVE_BOARDVIEW_DRAW");
  return v && *v == '1';
}

// Course ids of the course table as shipped (every row, tutorial courses too).
std::vector<uint32_t> ShippedCourses() {
  std::vector<uint32_t> ids;
  std::ifstream in(std::filesystem::path(MOSSGROVE_SOURCE_DIR) / "assets/tables/course.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line))
    if (!line.empty()) ids.push_back(static_cast<uint32_t>(std::stoul(line)));
  return ids;
}

eng::GameObject* HudElement(const char* path) {
  CGameSceneVM* hud = GameSceneRun::hud();
  eng::GameObject* panel = hud ? hud->Panelobj() : nullptr;
  eng::Transform* t = panel ? panel->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Bottom and top (screen pixels, origin bottom left) of a HUD element.
std::pair<float, float> Span(eng::GameObject* element) {
  auto* rt = element ? dynamic_cast<eng::ui::RectTransform*>(element->transform()) : nullptr;
  if (!rt) return {0.0f, 0.0f};
  const auto c = rt->GetWorldCorners();
  return {std::min(c[0].y, c[1].y), std::max(c[0].y, c[1].y)};
}

class BoardView : public ::testing::Test {
 protected:
  void Start(bool draw) {
    prefs = mtest::ScratchDir("e2e-boardview");
    GameSceneRun::Options o;
    o.draw = draw;
    run = std::make_unique<GameSceneRun>(prefs, o);
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach its home scene";
  }
  void TearDown() override { run.reset(); }
  std::filesystem::path prefs;
  std::unique_ptr<GameSceneRun> run;
};

TEST_F(BoardView, EveryCourseStartsWithTheWholeBoardBetweenTheTopBarAndTheTray) {
  Start(false);
  const auto courses = ShippedCourses();
  ASSERT_GE(courses.size(), 13u);
  for (uint32_t id : courses) {
    SCOPED_TRACE("course " + std::to_string(id));
    ASSERT_TRUE(run->PlayCourse(id));
    run->Wait(0.2);
    // Within the zoom's limits, so both pinches work from the start.
    const float start =
        glm::length(CMapController::GetRealCenterNode() - eng::Camera::main()->transform()->position());
    EXPECT_GE(start, CCameraController::MIN_DISTANCE);
    EXPECT_LE(start, CCameraController::MAX_DISTANCE);
    // The lowest element of the top bar and the tray's top edge, as the HUD lays them out.
    const float barBottom =
        std::min(Span(HudElement("Root/StageBadge")).first, Span(HudElement("Root/(Button)Setting")).first);
    const float trayTop = Span(HudElement("Root/Panel_Blocks")).second;
    const float width = float(eng::Screen::width());
    ASSERT_GT(barBottom, trayTop);
    std::vector<std::pair<std::string, eng::Vec3>> points;
    for (const auto& [nid, n] : GameSceneRun::nodes()->Nodes())
      points.emplace_back("node " + std::to_string(nid), n->Position());
    ASSERT_NE(GameSceneRun::ball(), nullptr);
    points.emplace_back("ball", GameSceneRun::ball()->transform()->position());
    ASSERT_NE(CApplelEntity::Current(), nullptr);
    points.emplace_back("apple", CApplelEntity::Current()->gameObject()->transform()->position());
    for (const auto& [name, world] : points) {
      const eng::Vec2 s = GameSceneRun::ScreenOf(world);
      EXPECT_GT(s.y, trayTop) << name;
      EXPECT_LT(s.y, barBottom) << name;
      EXPECT_GT(s.x, 0.0f) << name;
      EXPECT_LT(s.x, width) << name;
    }
  }
}

// ---- Pictures ------------------------------------------------------------------------------------------

std::filesystem::path RefDir() {
  return std::filesystem::path(MOSSGROVE_SOURCE_DIR) / "tests/e2e/ref";
}
std::filesystem::path OutDir() {
  const char* env = std::getenv("MOSSGROVE_BOARD_OUT");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env)
                  : std::filesystem::path(gamerun::DataDir()).parent_path() / "test-output" / "boardview";
  std::filesystem::create_directories(dir);
  return dir;
}

// Within a channel step of 24, at most `allowed` of the pixels may differ from the reference.
void ExpectLikeReference(GameSceneRun& run, const std::string& name, double allowed = 0.005) {
  const std::string actual = (OutDir() / (name + ".png")).string();
  run.Frames(2);
  ASSERT_TRUE(run.Capture(actual));
  const std::filesystem::path ref = RefDir() / (name + ".png");
  const char* update = std::getenv("MOSSGROVE_UPDATE_REFS");
  if (update && *update == '1') {
    std::filesystem::copy_file(actual, ref, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  eng::DecodedImage a, b;
  std::string err;
  ASSERT_TRUE(eng::PngCodec::DecodeFile(actual, a, 4096, &err)) << err;
  ASSERT_TRUE(eng::PngCodec::DecodeFile(ref.string(), b, 4096, &err))
      << "no reference " << ref << ": " << err;
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  size_t off = 0;
  std::vector<uint8_t> diff(a.rgba.size(), 255);
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    bool d = false;
    for (int c = 0; c < 3; ++c) d = d || std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 24;
    if (d) {
      ++off;
      diff[i] = 255, diff[i + 1] = diff[i + 2] = 0;
    }
  }
  const double fraction = double(off) / double(a.width * a.height);
  if (fraction > allowed)
    eng::PngCodec::WriteFile((OutDir() / (name + "_diff.png")).string(), a.width, a.height, diff.data());
  EXPECT_LE(fraction, allowed) << name << ": " << off << " pixels differ; see " << actual;
}

class BoardViewPicture : public BoardView {
 protected:
  void SetUp() override {
    if (!DrawMode()) GTEST_SKIP() << "drawn by the render-labelled run";
    Start(true);
    if (!run->drawing) GTEST_SKIP() << "no GL window (SDL offscreen driver or Mesa missing)";
  }
};

TEST_F(BoardViewPicture, StartingViewsOfASmallAMiddleAndTheWidestCourse) {
  for (uint32_t id : {11u, 24u, 26u}) {
    ASSERT_TRUE(run->PlayCourse(id)) << id;
    run->Wait(0.5);
    ExpectLikeReference(*run, "boardview_course" + std::to_string(id));
  }
}

TEST_F(BoardViewPicture, TrayWithALockedItem) {
  ASSERT_TRUE(run->PlayCourse(24));
  // A locked item whose amount changes shows again in its locked look: grey card, padlock, no picture.
  CBlockComponent* item = run->TrayItem(3);
  ASSERT_NE(item, nullptr);
  item->Lock(true);
  item->Block()->Model.GetBack();
  run->Wait(0.3);
  ASSERT_TRUE(item->IsLocked());
  ExpectLikeReference(*run, "boardview_tray_locked");
}

TEST_F(BoardViewPicture, DragInProgressOverAFreeNode) {
  ASSERT_TRUE(run->PlayCourse(24));
  CBlockComponent* item = run->TrayItem(1);
  ASSERT_NE(item, nullptr);
  const eng::Vec2 from = GameSceneRun::ScreenOfElement(item->DragObject()), to = run->ScreenOfNode(7);
  run->finger.TouchDown(0, from);
  run->Frame();
  // From the first frame of the drag the block is drawn just above the finger, wherever it goes.
  int dragFrames = 0;
  for (int i = 1; i <= 10; ++i) {
    const eng::Vec2 at = from + (to - from) * (float(i) / 10.0f);
    run->finger.TouchMove(0, at);
    run->Frame();
    if (!GameSceneRun::pieces()->IsDraggingBlock.Value()) continue;
    ++dragFrames;
    const eng::Vec2 shown = GameSceneRun::ScreenOf(item->Block()->gameObject()->transform()->position());
    EXPECT_NEAR(shown.x, at.x, 1.0f) << "frame " << i;
    EXPECT_NEAR(shown.y, at.y + CBaseBlockController::kDragLift * float(eng::Screen::height()), 1.0f)
        << "frame " << i;
  }
  EXPECT_GE(dragFrames, 8);
  auto* blocks = CControllerContainer::Peek<CBaseBlockController>();
  ASSERT_NE(blocks, nullptr);
  EXPECT_EQ(blocks->DropTargetID(), 7u);
  ExpectLikeReference(*run, "boardview_drag");
  run->finger.TouchUp(0, to);
  run->Frame();
  EXPECT_EQ(blocks->DropTargetID(), 0u);
  EXPECT_NE(GameSceneRun::PieceOn(7), nullptr);
}

TEST_F(BoardViewPicture, BurstHalfwayWithThePiecesOwnColours) {
  ASSERT_TRUE(run->PlayCourse(24));
  // Nothing on the start node: the ball cannot enter the board and the placed pieces burst at once.
  ASSERT_EQ(run->Place({{2, 1, 0, 90, 0}, {3, 2, 0, 0, 0}, {8, 3, 0, 0, 0}, {13, 4, 0, 0, 0}}), "");
  ASSERT_TRUE(run->PressFinish());
  ASSERT_TRUE(
      run->Until([] { return GameSceneRun::battle()->CurBattleState() == eBattleState::Explosion; }, 300));
  run->Wait(1.0);  // the wedges have drifted apart and are fading
  // The wedges differ a little from run to run (up to about 1 % of the picture); a burst drawn wrongly
  // changes far more.
  ExpectLikeReference(*run, "boardview_burst", 0.03);
}

}  // namespace
