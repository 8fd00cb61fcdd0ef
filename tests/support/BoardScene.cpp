/*
 * Builds a game board inside the test program and plays it through simulated touches. Both
 * constructors lead to Build, which resets shared engine state, wires the loop's stages and the
 * board gate, loads a course and frames it with the camera. Gestures change the touch state and
 * run frames so that the game can react, while the lookups read the result from the controllers.
 * The first failure in Build ends it early with a text in m_error, so later parts may not exist
 * and the lookups test for null. Engine and game state is global, so the destructor has to take
 * the scene down in order.
 */
#include "tests/support/BoardScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameFonts.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBlockComponent.h"
#include "game/board/CBoardGate.h"
#include "game/board/CBoardView.h"
#include "game/board/CCourseLoader.h"
#include "game/board/CInputController.h"
#include "game/board/CInputHandler.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/camera/CCameraController.h"
#include "game/content/CDynamicElementManager.h"
#include "game/content/LoadHelper.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Component_Name.h"
#include "game/ui/CDynamicComponent.h"
#include "game/ui/PanelUI.h"
#include "tests/support/Tables.h"

namespace mtest {

using namespace mossgrove;

namespace {
// One-finger gestures use this id; Twist and Pinch press the second one as well.
constexpr int kTouch = 0;
constexpr int kSecondTouch = 1;
constexpr float kTraySpacing = 210.0f;

// One hidden window with the GL renderer for the whole program, opened on first need.
bool EnsureWindow() {
  // A failure is remembered too, so later scenes do not try again and simply run without drawing.
  static int state = 0;  // 0 not tried, 1 running, -1 unavailable
  if (state == 0) {
    // Pictures are drawn off screen in software unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Set before the window opens, because the graphics driver reads these while it starts. The
    // last argument 0 keeps a value that is already in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    eng::WindowSettings ws;
    ws.title = "Mossgrove board scene";
    ws.hidden = true;
    eng::Window* w = eng::Window::Open(ws);
    state = w && eng::Graphics::Init(w) ? 1 : -1;
    if (state == 1) {
      eng::ui::UiSystem::Install();
      GameFonts::RegisterFromDataFolder(BuiltDataDir());
    }
  }
  return state == 1;
}
}  // namespace

// A non-empty environment variable wins. Otherwise the folder sits beside the data folder: /b/data
// gives /b/test-output/board.
std::string PictureDir() {
  if (const char* env = std::getenv("MOSSGROVE_BOARD_OUT"); env && *env) return env;
  return (std::filesystem::path(BuiltDataDir()).parent_path() / "test-output" / "board").string();
}

BoardScene::BoardScene(uint32_t courseId, Options options) : m_options(options) {
  Build(courseId, nullptr);
}

BoardScene::BoardScene(const CustomCourse& course, Options options) : m_options(options) {
  // strtoul stops at the first character that is not a digit, so a row beginning with 901 and a
  // separator gives 901. A row without a leading number gives 0.
  const uint32_t id = static_cast<uint32_t>(std::strtoul(course.courseRow.c_str(), nullptr, 10));
  Build(id, &course);
}

// The order matters: hooks and loop stages come first, then tables, course, board, input handler,
// camera and tray, each using what was set up before it.
void BoardScene::Build(uint32_t courseId, const CustomCourse* custom) {
  m_world = std::make_unique<GameWorld>("board", GameWorld::Content::Built);
  eng::Input::Reset();
  eng::Screen::Reset();
  eng::RenderSettings::Reset();
  eng::PhysicsWorld::ResetTriggers();
  if (m_options.draw) {
    m_drawing = EnsureWindow();
    // Without a window no render stage is set, and the scene still runs its logic.
    if (m_drawing) m_world->sim.loop().SetRenderStage([] { eng::Graphics::RenderFrame(); });
  }
  m_events = std::make_unique<eng::ui::EventSystem>();
  m_events->AttachToInput();
  // Input is updated first so the event system works on this frame's touches. The lambda uses
  // m_events, so no frame may run once the destructor has reset it.
  m_world->sim.loop().SetInputStage([this] {
    eng::Input::Update();
    m_events->ProcessInput();
  });
  m_world->sim.loop().SetPhysicsStage([] { eng::PhysicsWorld::Step(); });

  CBoardGate::Hooks hooks;
  // With no check set, each action is allowed. The hooks read the scene's members when called, so
  // a test can change check, puzzle or playing after construction.
  hooks.CheckAction = [this](eAction a, eng::GameObject* o) { return check ? check(a, o) : true; };
  hooks.IsPuzzle = [this] { return puzzle; };
  hooks.IsPlaying = [this] { return playing; };
  hooks.SetPiceMoving = [this](bool moving) { pieceMovingCalls.push_back(moving); };
  hooks.ShowDeleteButton = [this](eng::Vec3 p, bool show) { deleteButtonCalls.push_back({p, show}); };
  hooks.PlaySound = [this](std::string_view id) { sounds.emplace_back(id); };
  CBoardGate::Install(std::move(hooks));

  CBoardView::Create();
  std::string error;
  if (!CCourseLoader::UseDataFolder(BuiltDataDir(), &error) || !CCourseLoader::LoadGlobalTables(&error)) {
    m_error = error;
    return;
  }
  if (custom) {
    // The test's course replaces the course table for this scene; the next scene reads the real one again.
    CSV::CSVCourse::InitDataMap(Courses({}).text() + custom->courseRow + "\n");
    // All three tables are replaced before SetCourse looks for the course by its id.
    CSV::CSVNodesOfStage::InitDataMap(custom->nodes, {}, "test nodes");
    CSV::CSVTunnel::InitDataMap(custom->tunnels, {}, "test tunnels");
    if (!CStageCourseModel::SetCourse(courseId)) {
      m_error = "the test course could not be made current";
      return;
    }
  } else if (!CCourseLoader::SelectCourse(courseId, &error)) {
    m_error = error;
    return;
  }
  // The result is not used; the call is there to have the controller in the container before the
  // board is built.
  CControllerContainer::Get<CInputController>();
  if (!CCourseLoader::BuildBoard(&error)) {
    m_error = error;
    return;
  }
  m_InputHandler = std::make_unique<CInputHandler>();
  // The camera is the battle's; the board scene makes it as the battle does.
  CCameraController* boardCamera = CControllerContainer::Get<CCameraController>();
  boardCamera->LoadObjects();
  boardCamera->Init(nodes()->CenterOfNodes);
  camera()->OnChangeMode();
  // Finds the largest distance from the centre on x and on z, with z kept in half.y. For a centre
  // at x = 2 and nodes from x = 0 to 5, half.x is 3.
  eng::Vec2 half(0.0f);
  for (const auto& [id, n] : nodes()->Nodes()) {
    const eng::Vec3 d = glm::abs(n->Model.Data->vPosition - nodes()->CenterOfNodes);
    half = glm::max(half, eng::Vec2(d.x, d.z));
  }
  CBoardView::Frame(nodes()->CenterOfNodes, half);
  if (m_options.tray) BuildTray();
  Frames(2);
}

// Runs after the board is built, because it makes one tray item for each of the board's blocks.
void BoardScene::BuildTray() {
  eng::ui::Canvas* canvas = eng::ui::UiFactory::CreateCanvas("CanvasUI", 0);
  eng::GameObject* panel =
      eng::ui::UiFactory::CreateElement("TrayPanel", canvas->transform(), eng::Vec2(0, 0), eng::Vec2(1, 0),
                                        eng::Vec2(0, 170), eng::Vec2(0, 260));
  m_Tray = std::make_unique<CDynamicComponent>();
  m_Tray->SetElementObj(panel);
  m_Tray->SetElementName("(DynamicComponent)Tray");
  auto elements = std::make_unique<CGameDynamicElementManager>();
  // Ownership moves to the singleton on the next line, so this plain pointer is kept for asking
  // whether the template has arrived.
  CGameDynamicElementManager* raw = elements.get();
  CDynamicElementManager::Instance()->SetDynamicElementManager(std::move(elements));
  CDynamicElementManager::Instance()->Init();
  // Pumps the loader alone, without game frames, and gives up after 500 tries.
  for (int i = 0; i < 500 && !raw->Has(Component_Name::Component_Block_UI); ++i) CCourseLoader::Pump();
  if (!raw->Has(Component_Name::Component_Block_UI)) {
    m_error = "the tray item template \"Component_Block_UI\" did not load";
    return;
  }
  const auto& all = blocks()->Blocks();
  // Centres the row around zero: three blocks start at -0.5 * 210 * 2 = -210 and sit at -210, 0
  // and 210. With no blocks the loop below does not run and the value goes unused.
  const float first = -0.5f * kTraySpacing * float(all.size() - 1);
  int index = 0;
  for (const auto& [id, block] : all) {
    PanelUI* item = m_Tray->AddItem(Component_Name::Component_Block_UI, true);
    if (auto* rt = item->rectTransform())
      rt->SetAnchoredPosition(eng::Vec2(first + kTraySpacing * float(index), 0));
    // The component gets plain pointers to the panel item and the block, so both must outlive it.
    m_TrayItems.push_back(std::make_unique<CBlockComponent>(item, index, block.get()));
    ++index;
  }
  // The items' configurations and atlases arrive through the loader.
  for (int i = 0; i < 300; ++i) {
    // Frames run until all items are done, at most 300. Reaching the limit does not set m_error.
    bool done = true;
    for (const auto& item : m_Tray->m_list) done = done && item->state() == PanelState::Done;
    if (done) break;
    Frame();
  }
}

// Tray components go before the tray whose items they point to, and the world goes last because
// the others live in it. Members are tested or reset in a way that also works after a Build that
// stopped early.
BoardScene::~BoardScene() {
  m_TrayItems.clear();
  if (m_Tray) m_Tray->Destroy();
  m_Tray.reset();
  m_InputHandler.reset();
  m_events.reset();
  eng::Input::Reset();
  // The world's end puts the game state back and checks nothing stayed behind.
  m_world.reset();
}

// Loads are pumped before the step, so whatever has finished loading is there for this frame.
void BoardScene::Frame() {
  CCourseLoader::Pump();
  m_world->sim.RunFrames(1);
}

void BoardScene::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// Waits in game time, not real time. The small 1e-9 keeps a rounding error in the summed frame
// times from costing one extra frame. The guard ends the loop if the clock stands still.
void BoardScene::Wait(double seconds) {
  const double end = eng::Time::time() + seconds - 1e-9;
  for (int guard = 0; eng::Time::time() < end && guard < 100000; ++guard) Frame();
}

// Press and release fall in separate frames, so the game sees the finger down before it goes up.
void BoardScene::Tap(eng::Vec2 p) {
  m_input.TouchDown(kTouch, p);
  Frame();
  m_input.TouchUp(kTouch, p);
  Frame();
}

void BoardScene::Hold(eng::Vec2 p, double seconds) {
  m_input.TouchDown(kTouch, p);
  Frame();
  Wait(seconds);
  m_input.TouchUp(kTouch, p);
  Frame();
}

// The finger rests one frame at the start, then moves in equal parts: from x = 100 to 200 in 4
// steps it visits 125, 150, 175 and 200. With lift false it stays down, to be released later by
// Lift.
void BoardScene::Drag(eng::Vec2 from, eng::Vec2 to, int steps, bool lift) {
  m_input.TouchDown(kTouch, from);
  Frame();
  for (int i = 1; i <= steps; ++i) {
    m_input.TouchMove(kTouch, from + (to - from) * (float(i) / float(steps)));
    Frame();
  }
  if (lift) {
    m_input.TouchUp(kTouch, to);
    Frame();
  }
}

void BoardScene::Lift() {
  m_input.TouchUp(kTouch);
  Frame();
}

void BoardScene::SlowDrag(eng::Vec2 from, eng::Vec2 to, int steps) {
  m_input.TouchDown(kTouch, from);
  Frame();
  // The pause before the first move is what sets this apart from Drag: the press is already 0.1
  // seconds old when the finger starts moving.
  Wait(0.1);
  for (int i = 1; i <= steps; ++i) {
    m_input.TouchMove(kTouch, from + (to - from) * (float(i) / float(steps)));
    Frame();
  }
  m_input.TouchUp(kTouch, to);
  Frame();
}

// The fingers sit opposite each other at the given radius: with radius 100, 0 degrees puts them
// 100 left and 100 right of the centre. Both are moved before the frame runs, so their distance
// stays 200 and no frame sees a pinch.
void BoardScene::Twist(eng::Vec2 centre, float radius, float fromDeg, float toDeg, int steps) {
  auto at = [&](float deg, float sign) {
    const float a = deg * eng::math::kDeg2Rad;
    return centre + sign * radius * eng::Vec2(std::cos(a), std::sin(a));
  };
  m_input.TouchDown(kTouch, at(fromDeg, -1));
  m_input.TouchDown(kSecondTouch, at(fromDeg, 1));
  Frame();
  for (int i = 1; i <= steps; ++i) {
    const float deg = fromDeg + (toDeg - fromDeg) * float(i) / float(steps);
    m_input.TouchMove(kTouch, at(deg, -1));
    m_input.TouchMove(kSecondTouch, at(deg, 1));
    Frame();
  }
  m_input.TouchUp(kTouch);
  m_input.TouchUp(kSecondTouch);
  Frame();
}

// The distances are from finger to finger, so each finger is half of that from the centre: 200
// puts them at -100 and +100. The angle does not change, which keeps this apart from a twist.
void BoardScene::Pinch(eng::Vec2 centre, float fromDist, float toDist, int steps) {
  auto at = [&](float d, float sign) { return centre + eng::Vec2(sign * d * 0.5f, 0.0f); };
  m_input.TouchDown(kTouch, at(fromDist, -1));
  m_input.TouchDown(kSecondTouch, at(fromDist, 1));
  Frame();
  for (int i = 1; i <= steps; ++i) {
    const float d = fromDist + (toDist - fromDist) * float(i) / float(steps);
    m_input.TouchMove(kTouch, at(d, -1));
    m_input.TouchMove(kSecondTouch, at(d, 1));
    Frame();
  }
  m_input.TouchUp(kTouch);
  m_input.TouchUp(kSecondTouch);
  Frame();
}

// Both positions are worked out before the finger goes down, so the target does not follow a
// camera that moves during the drag.
void BoardScene::DragTrayItem(uint32_t tunnelId, uint32_t nodeId, int steps) {
  Drag(ScreenOfTrayItem(tunnelId), ScreenOfNode(nodeId), steps);
}

eng::Vec2 BoardScene::ScreenOf(eng::Vec3 world) const {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return eng::Vec2(0.0f);
  const eng::Vec3 s = cam->WorldToScreenPoint(world);
  return eng::Vec2(s.x, s.y);
}

eng::Vec2 BoardScene::ScreenOfNode(uint32_t nodeId) const {
  CNodeEntity* n = Node(nodeId);
  // An unknown node gives (-1, -1), while a missing main camera gives (0, 0).
  return n ? ScreenOf(n->Position()) : eng::Vec2(-1.0f);
}

eng::Vec2 BoardScene::ScreenOfTrayItem(uint32_t tunnelId) const {
  CBlockComponent* item = TrayItem(tunnelId);
  eng::GameObject* drag = item ? item->DragObject() : nullptr;
  auto* rt = drag ? dynamic_cast<eng::ui::RectTransform*>(drag->transform()) : nullptr;
  if (!rt) return eng::Vec2(-1.0f);
  // The mean of the four corners is the middle of the rectangle wherever its pivot is. Canvas
  // corners are used as screen positions directly, with no camera projection.
  const auto corners = rt->GetWorldCorners();
  const eng::Vec3 c = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  return eng::Vec2(c.x, c.y);
}

CNodeEntity* BoardScene::Node(uint32_t nodeId) const {
  return nodes() ? nodes()->GetNode(nodeId) : nullptr;
}

CTunnelEntity* BoardScene::PieceOn(uint32_t nodeId) const {
  CNodeEntity* n = Node(nodeId);
  return n && pieces() ? pieces()->PieceOn(&n->Model) : nullptr;
}

CBaseBlockEntity* BoardScene::Block(uint32_t tunnelId) const {
  return blocks() ? blocks()->GetBlock(tunnelId) : nullptr;
}

CBlockComponent* BoardScene::TrayItem(uint32_t tunnelId) const {
  for (const auto& item : m_TrayItems)
    if (item->Block() && item->Block()->Model.Data && item->Block()->Model.Data->id == tunnelId)
      return item.get();
  return nullptr;
}

int BoardScene::AmountLeft(uint32_t tunnelId) const {
  CBaseBlockEntity* b = Block(tunnelId);
  // -1 marks an unknown block, which keeps it apart from 0, a block that is used up.
  return b ? b->Model.AmountLeft.Value() : -1;
}

CNodeController* BoardScene::nodes() const {
  // Can be null when Build stopped early, so the lookups test the result before using it.
  return CControllerContainer::Peek<CNodeController>();
}
CTunnelController* BoardScene::pieces() const {
  return CControllerContainer::Peek<CTunnelController>();
}
CBaseBlockController* BoardScene::blocks() const {
  return CControllerContainer::Peek<CBaseBlockController>();
}
CCameraController* BoardScene::camera() const {
  return CControllerContainer::Peek<CCameraController>();
}
eng::GameObject* BoardScene::root() const {
  return CMapController::Root.get();
}

// Asks the controller for the path on each call, from the course's start node and direction. Empty
// when there is no board or no current course.
std::vector<uint32_t> BoardScene::Path() const {
  std::vector<uint32_t> out;
  const auto& course = CStageCourseModel::courseData;
  if (!nodes() || !course) return out;
  for (CNodeEntity* n : nodes()->GetPath(nodes()->GetNode(course->StartNodeID), course->StartMoveDir))
    out.push_back(n->id());
  return out;
}

CTunnelEntity* BoardScene::Place(uint32_t tunnelId, uint32_t nodeId, eng::Vec3 euler) {
  CBaseBlockEntity* block = Block(tunnelId);
  CNodeEntity* node = Node(nodeId);
  // Take comes last in the chain, so an amount is used up only after the block is found and the
  // node is known to be free.
  if (!block || !node || node->Model.HasPiece() || !block->Model.Take(1)) return nullptr;
  pieces()->PutBlock(block, node);
  CTunnelEntity* piece = PieceOn(nodeId);
  if (piece && piece->transform()) piece->transform()->SetLocalRotation(eng::math::Euler(euler));
  return piece;
}

// The request has to come before the frame that draws the picture, and the result is collected
// after it. A capture therefore moves the game on by one frame.
bool BoardScene::Capture(const std::string& pngPath) {
  if (!m_drawing) return false;
  eng::Graphics::RequestCapture();
  Frame();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!eng::Graphics::TakeCapture(rgba, w, h)) return false;
  return eng::PngCodec::WriteFile(pngPath, w, h, rgba.data());
}

}  // namespace mtest
