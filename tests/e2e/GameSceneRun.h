#pragma once
// GameSceneRun is the whole game booted in process on the real built content, as the program sets it up
// headless: the simulated clock, the collision world in the fixed step, the canvas's event system fed by
// the input module, the null sound output (which records what played), the test advertising service and
// the splash → init → home → game flow. Play goes down the player's path: scripted touches reach the
// canvas first and then the board's touch recogniser, exactly as SDL's do. It can also draw into a hidden
// 540 × 960 window (SDL's offscreen driver) for pictures and frame figures.
//
// Header only, so both the end-to-end tests and the frame benchmark use it. One run at a time; its
// destructor ends everything it made and resets the engine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/rx/Rx.h"
#include "engine/services/AdService.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/time/Application.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/app/CGameManager.h"
#include "game/app/CGameSceneController.h"
#include "game/app/CHomeSceneController.h"
#include "game/app/CSplashScreen.h"
#include "game/app/CWindowManager.h"
#include "game/app/GameFonts.h"
#include "game/app/MainScene.h"
#include "game/app/ProgramServices.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBlockComponent.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/core/CControllerContainer.h"
#include "game/core/SceneFactory.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/data/PlayerPrefKey.h"
#include "game/screens/game/CGameSceneVM.h"
#include "game/services/CAdManager.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/UIManager.h"
#include "game/util/GameState.h"

namespace gamerun {

namespace fs = std::filesystem;

/// The built data folder: MOSSGROVE_DATA, else the build tree's data folder beside the source.
inline std::string DataDir() {
  if (const char* env = std::getenv("MOSSGROVE_DATA"); env && *env) return env;
#ifdef MOSSGROVE_SOURCE_DIR
  return (fs::path(MOSSGROVE_SOURCE_DIR) / "build" / "data").string();
#else
  return "build/data";
#endif
}

/// One piece of a placement: the tray kind (tunnel record) on a node, turned by local Euler degrees.
struct Piece {
  uint32_t node = 0;
  uint32_t tunnelId = 0;
  int rx = 0, ry = 0, rz = 0;
};

class GameSceneRun {
 public:
  struct Options {
    /// The command line's language; none lets the splash ask on a first start.
    std::optional<mossgrove::eLanguage> language = mossgrove::eLanguage::English;
    /// Draw with the GL renderer into a hidden window (pictures, frame figures on llvmpipe).
    bool draw = false;
    /// The advertising service's mode ("test" or "test-fail").
    std::string ads = "test";
    /// The driver's `bLock` (no adverts, no web pages).
    bool lockAds = false;
    /// A player who has been here before ("FIRST" stored, so the init scene goes home); else the stored
    /// preferences decide.
    bool returning = true;
    /// --content-server: the init scene refreshes the data from this server (empty: none).
    std::string contentServer;
    /// The AR tracking service ("none", "sim" or "sim-not-installed").
    std::string ar = "none";
  };

  GameSceneRun(const fs::path& prefs, Options options) : m_options(options) {
    using namespace mossgrove;
    ResetEngineState();
    ResetGameState();
    dataDir = DataDir();
    // The preference folder's store, as the program opens it, then the program's own set-up, as
    // `--headless --ar <service> --ads <mode> --lang <language>` gives it.
    ProgramServiceSettings services;
    services.dataDir = dataDir;
    services.prefDir = prefs.string();
    services.headless = !options.draw;
    services.ar = options.ar;
    services.ads = options.ads;
    services.lockAds = options.lockAds;
    services.language = options.language;
    services.contentServer = options.contentServer;
    eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>(prefs.string()));
    InstallProgramServices(services);
    // Not the very first start: the init scene goes home.
    if (options.returning) eng::PreferenceStore::Current().SetInt(PlayerPrefKey::PLAYER_FIRST, 1);
    if (options.draw) {
      eng::WindowSettings ws;
      ws.title = "Mossgrove game scene";
      ws.hidden = true;
      window = eng::Window::Open(ws);
      if (window && eng::Graphics::Init(window)) {
        drawing = true;
      } else {
        if (window) eng::Window::Close();
        window = nullptr;
      }
    }
    if (!drawing) eng::Graphics::InitNull();
    eng::Audio::Init(eng::Audio::Output::Null);
    SetProgramStages(loop, m_events);
  }

  ~GameSceneRun() {
    // The program's own end: the scenes and the driver, the game state, the services.
    mossgrove::ShutdownProgramServices();
    if (window) eng::Window::Close();
    // A piece of game state the reset left behind would leak into the next run: stop loudly.
    for (const std::string& stale : mossgrove::StaleGameState()) {
      eng::LogError("game state left behind by the reset: " + stale);
      std::abort();
    }
    ResetEngineState();
  }

  // ---- Flow -------------------------------------------------------------------------------------------

  /// The splash, the init scene and the home scene.
  bool BootToHome() {
    mossgrove::CSplashScreen::LoadFirstScene();
    return Until([] { return AtHome(); }, 3000);
  }
  /// What the home course list does: the course becomes current and the game scene loads; then waits
  /// until the ready-go count has let the battle into Puzzle.
  bool PlayCourse(uint32_t courseId) {
    if (!mossgrove::CStageCourseModel::SetCourse(courseId)) return false;
    mossgrove::SceneWrapper::Instance()->LoadScene(mossgrove::eSceneType::GAME);
    return WaitForPuzzle();
  }
  /// Waits for a (new) game scene's battle to reach Puzzle.
  bool WaitForPuzzle(int limit = 3000) {
    return Until([] { return InPuzzle() && TrayReady(); }, limit);
  }

  // ---- Time -------------------------------------------------------------------------------------------

  void Frame() { loop.RunFrame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Wait(double seconds) {
    const double end = eng::Time::time() + seconds - 1e-9;
    for (int guard = 0; eng::Time::time() < end && guard < 100000; ++guard) Frame();
  }
  template <class F>
  bool Until(F done, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // ---- Touches (screen pixels, origin bottom left) ----------------------------------------------------

  void Tap(eng::Vec2 p) {
    finger.TouchDown(kTouch, p);
    Frame();
    finger.TouchUp(kTouch, p);
    Frame();
  }
  /// A tap on the middle of a canvas element (it must be shown).
  bool TapElement(eng::GameObject* element) {
    if (!element || !element->activeInHierarchy()) return false;
    Tap(ScreenOfElement(element));
    return true;
  }
  void Drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    finger.TouchDown(kTouch, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      finger.TouchMove(kTouch, from + (to - from) * (float(i) / float(steps)));
      Frame();
    }
    finger.TouchUp(kTouch, to);
    Frame();
  }
  /// Down, a 0.1 s rest, the moves, up: a turn of a selected piece (moves within 0.05 s of the down
  /// do not count).
  void SlowDrag(eng::Vec2 from, eng::Vec2 to, int steps) {
    finger.TouchDown(kTouch, from);
    Frame();
    Wait(0.1);
    for (int i = 1; i <= steps; ++i) {
      finger.TouchMove(kTouch, from + (to - from) * (float(i) / float(steps)));
      Frame();
    }
    finger.TouchUp(kTouch, to);
    Frame();
  }

  // ---- Where things are on the screen -----------------------------------------------------------------

  static eng::Vec2 ScreenOf(eng::Vec3 world) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return eng::Vec2(-1.0f);
    const eng::Vec3 s = cam->WorldToScreenPoint(world);
    return eng::Vec2(s.x, s.y);
  }
  static eng::Vec2 ScreenOfElement(eng::GameObject* element) {
    auto* rt = element ? dynamic_cast<eng::ui::RectTransform*>(element->transform()) : nullptr;
    if (!rt) return eng::Vec2(-1.0f);
    const auto c = rt->GetWorldCorners();
    return eng::Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
  }
  eng::Vec2 ScreenOfNode(uint32_t nodeId) const {
    mossgrove::CNodeEntity* n = nodes() ? nodes()->GetNode(nodeId) : nullptr;
    return n ? ScreenOf(n->Position()) : eng::Vec2(-1.0f);
  }
  /// The HUD's tray item of a tunnel record (its draggable picture), or null.
  mossgrove::CBlockComponent* TrayItem(uint32_t tunnelId) const {
    mossgrove::CGameSceneVM* h = hud();
    if (!h) return nullptr;
    for (const auto& item : h->Blocks())
      if (item->Block() && item->Block()->Model.Data && item->Block()->Model.Data->id == tunnelId)
        return item.get();
    return nullptr;
  }
  /// A point on the table beyond the board's far edge, away from every node and every part of the HUD:
  /// a tap there selects nothing and drops a selection.
  eng::Vec2 Beside() const {
    float top = 0.0f;
    if (nodes())
      for (const auto& [id, n] : nodes()->Nodes()) top = std::max(top, ScreenOf(n->Position()).y);
    const float height = float(eng::Screen::height());
    return eng::Vec2(float(eng::Screen::width()) * 0.5f, std::min(top + 0.12f * height, height * 0.8f));
  }

  // ---- Playing ----------------------------------------------------------------------------------------

  /// Drags the tray item of `tunnelId` onto a node, through the canvas and the board.
  bool DragTrayItem(uint32_t tunnelId, uint32_t nodeId, int steps = 10) {
    mossgrove::CBlockComponent* item = TrayItem(tunnelId);
    if (!item || !item->DragObject() || !item->DragObject()->activeInHierarchy()) return false;
    Drag(ScreenOfElement(item->DragObject()), ScreenOfNode(nodeId), steps);
    Wait(0.3);  // the piece settles
    return PieceOn(nodeId) != nullptr;
  }
  /// Puts a placement down the way a player would: each piece dragged from the tray onto its node and
  /// turned about the board's vertical axis by a sideways drag. A tilt about a level axis depends on how
  /// the board is turned toward the camera, so such orientations are set directly (as the board's own
  /// route tests do). Answers what went wrong, or an empty text.
  std::string Place(const std::vector<Piece>& placement) {
    for (const Piece& p : placement) {
      if (!DragTrayItem(p.tunnelId, p.node))
        return "node " + std::to_string(p.node) + ": the drop put no piece";
      mossgrove::CTunnelEntity* piece = PieceOn(p.node);
      if (p.rx == 0 && p.rz == 0) {
        if (p.ry != 0) {
          const float yaw = p.ry == 270 ? -90.0f : float(p.ry);
          const eng::Vec2 at = ScreenOfNode(p.node);
          Tap(at);
          if (pieces()->SelectedTunnel.Value() != piece)
            return "node " + std::to_string(p.node) + ": the tap selected nothing";
          SlowDrag(at, at + eng::Vec2(-yaw / 1.2f, 0.0f), 8);
          Wait(0.25);
          Tap(Beside());
          Wait(0.1);
          if (pieces()->SelectedTunnel.Value())
            return "node " + std::to_string(p.node) + ": the piece stayed selected";
        }
      } else {
        piece->transform()->SetLocalRotation(eng::math::Euler(float(p.rx), float(p.ry), float(p.rz)));
      }
      const eng::Quat want = eng::math::Euler(float(p.rx), float(p.ry), float(p.rz));
      if (std::fabs(glm::dot(want, piece->transform()->localRotation())) < 0.9999f)
        return "node " + std::to_string(p.node) + ": the piece did not reach its orientation";
    }
    return "";
  }
  /// Presses the HUD's Finish.
  bool PressFinish() {
    mossgrove::CGameSceneVM* h = hud();
    return h && h->BtnFinish() && TapElement(h->BtnFinish()->ElementObj());
  }

  // ---- Reading state ----------------------------------------------------------------------------------

  static mossgrove::CBattleController* battle() {
    return mossgrove::CControllerContainer::Peek<mossgrove::CBattleController>();
  }
  static mossgrove::CNodeController* nodes() {
    return mossgrove::CControllerContainer::Peek<mossgrove::CNodeController>();
  }
  static mossgrove::CTunnelController* pieces() {
    return mossgrove::CControllerContainer::Peek<mossgrove::CTunnelController>();
  }
  static mossgrove::CCharacterEntity* ball() {
    auto* c = mossgrove::CControllerContainer::Peek<mossgrove::CCharacterController>();
    return c ? c->character.get() : nullptr;
  }
  template <class T = mossgrove::BaseMediator>
  static T* Screen(const char* name) {
    mossgrove::UIManager* ui = mossgrove::UIManager::Instance();
    return ui ? ui->GetMediator<T>(name) : nullptr;
  }
  static mossgrove::CGameSceneVM* hud() {
    return Screen<mossgrove::CGameSceneVM>(mossgrove::Panel_Name::Game);
  }
  static mossgrove::Data& player() { return *mossgrove::CPlayerData::Instance()->data; }
  static mossgrove::CTunnelEntity* PieceOn(uint32_t nodeId) {
    mossgrove::CNodeEntity* n = nodes() ? nodes()->GetNode(nodeId) : nullptr;
    return n && pieces() ? pieces()->PieceOn(&n->Model) : nullptr;
  }
  static bool AtHome() {
    using namespace mossgrove;
    return dynamic_cast<CHomeSceneController*>(SceneFrameWork::SceneFactory::Current()) &&
           CGameManager::Instance()->gameState() == eGameSceneState::FloorScene;
  }
  static bool InPuzzle() {
    mossgrove::CBattleController* b = battle();
    return b && b->HasStates() && b->CurBattleState() == mossgrove::eBattleState::Puzzle;
  }
  /// The tray's items exist and have finished binding, and the loading screen has gone.
  static bool TrayReady() {
    mossgrove::CGameSceneVM* h = hud();
    auto* blocks = mossgrove::CControllerContainer::Peek<mossgrove::CBaseBlockController>();
    return h && blocks && !h->Blocks().empty() && h->Blocks().size() == blocks->Blocks().size() &&
           !mossgrove::LoadingUI::Instance()->IsOpen();
  }
  static eng::NullAudioBackend* audio() { return eng::Audio::nullBackend(); }

  /// Draws one frame and writes it as a PNG (only when drawing); false when it could not.
  bool Capture(const std::string& pngPath) {
    if (!drawing) return false;
    eng::Graphics::RequestCapture();
    Frame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!eng::Graphics::TakeCapture(rgba, w, h)) return false;
    return eng::PngCodec::WriteFile(pngPath, w, h, rgba.data());
  }

  std::string dataDir;
  eng::Window* window = nullptr;
  bool drawing = false;
  eng::SimulatedClock clock;
  eng::FrameLoop loop{clock};
  eng::ScriptedInput finger;

 private:
  static constexpr int kTouch = 0;

  static void ResetEngineState() {
    eng::Routines::Reset();
    eng::tween::Reset();
    eng::rx::Scheduler::Reset();
    eng::World::Shutdown();
    eng::DestroyQueue::Flush(1e18);
    eng::Time::Reset();
    eng::Application::Reset();
    eng::Application::SetTargetFrameRate(30);
    eng::Input::Reset();
  }

  Options m_options;
  eng::ui::EventSystem m_events;
};

}  // namespace gamerun
