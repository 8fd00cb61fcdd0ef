#pragma once
// BoardScene is the board scene of the end-to-end tests, in the one test world (GameWorld) on the real
// built content: the board of one course built the way the battle builds it (the
// map controller's LoadObjects, then the tray's), with the camera and lights of the board view, the touch
// recogniser, the piece actions and the camera handler entered, and a test panel on the canvas holding one
// "Component_Block_UI" tray item per block. Touches are scripted through the input module's scripted
// source, so they reach the game down the same path as SDL's: the canvas event system first, then the
// touch recogniser. The battle is stood in for through CBoardGate: it is in `Puzzle` and `Playing` unless
// a test says otherwise, and the delete-button and piece-moving calls are recorded.
//
// One BoardScene at a time; its destructor ends everything it made and resets the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ScriptedInput.h"
#include "game/board/eAction.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestSupport.h"

namespace eng {
class GameObject;
namespace ui {
class EventSystem;
}
}  // namespace eng

namespace mossgrove {
class CBaseBlockController;
class CBaseBlockEntity;
class CBlockComponent;
class CCameraController;
class CDynamicComponent;
class CInputHandler;
class CNodeController;
class CNodeEntity;
class CTunnelController;
class CTunnelEntity;
}  // namespace mossgrove

namespace mtest {

class BoardScene {
 public:
  struct Options {
    /// Draw with the GL renderer into a hidden window (SDL's offscreen driver), for pictures.
    bool draw = false;
    /// Build the tray's panel with its items.
    bool tray = true;
  };

  /// A course of the test's own: its row of the course table (every cell, tab-separated, without the
  /// header) and the texts of its node and tunnel tables (header row first). The real templates are used.
  struct CustomCourse {
    std::string courseRow;
    std::string nodes;
    std::string tunnels;
  };

  explicit BoardScene(uint32_t courseId) : BoardScene(courseId, Options{}) {}
  BoardScene(uint32_t courseId, Options options);
  BoardScene(const CustomCourse& course, Options options);
  ~BoardScene();
  BoardScene(const BoardScene&) = delete;
  BoardScene& operator=(const BoardScene&) = delete;

  /// Empty when the scene was built; otherwise what went wrong.
  const std::string& error() const { return m_error; }
  bool drawing() const { return m_drawing; }

  // Time.
  void Frames(int n);
  /// Runs frames until `seconds` of game time have passed.
  void Wait(double seconds);

  // Touches, in screen pixels (origin bottom left). Each is a real sequence of input frames.
  /// Down for one frame, then up.
  void Tap(eng::Vec2 p);
  /// Down, resting for `seconds`, then up.
  void Hold(eng::Vec2 p, double seconds);
  /// Down at `from`, `steps` moves (one per frame) to `to`, then up unless `lift` is false.
  void Drag(eng::Vec2 from, eng::Vec2 to, int steps, bool lift = true);
  /// Lifts the finger that a Drag without `lift` left down.
  void Lift();
  /// Down after a 0.1 s rest, moves, then up: what a turn of a selected piece needs (the first moves
  /// within 0.05 s of the down do not count).
  void SlowDrag(eng::Vec2 from, eng::Vec2 to, int steps);
  /// Two fingers at `radius` around `centre`, turned from `fromDeg` to `toDeg` (anticlockwise positive).
  void Twist(eng::Vec2 centre, float radius, float fromDeg, float toDeg, int steps);
  /// Two fingers `fromDist` apart closing or spreading to `toDist`, over `steps` frames.
  void Pinch(eng::Vec2 centre, float fromDist, float toDist, int steps);
  /// Drags the tray item of tunnel record `tunnelId` onto node `nodeId` through the canvas.
  void DragTrayItem(uint32_t tunnelId, uint32_t nodeId, int steps = 10);

  // Reading state.
  eng::Vec2 ScreenOfNode(uint32_t nodeId) const;
  eng::Vec2 ScreenOf(eng::Vec3 world) const;
  /// The centre of a tray item's "(Image)Block" on the screen.
  eng::Vec2 ScreenOfTrayItem(uint32_t tunnelId) const;
  mossgrove::CNodeEntity* Node(uint32_t nodeId) const;
  /// The board piece on a node, or null.
  mossgrove::CTunnelEntity* PieceOn(uint32_t nodeId) const;
  mossgrove::CBaseBlockEntity* Block(uint32_t tunnelId) const;
  mossgrove::CBlockComponent* TrayItem(uint32_t tunnelId) const;
  int AmountLeft(uint32_t tunnelId) const;
  mossgrove::CNodeController* nodes() const;
  mossgrove::CTunnelController* pieces() const;
  mossgrove::CBaseBlockController* blocks() const;
  mossgrove::CCameraController* camera() const;
  mossgrove::CInputHandler* inputHandler() const { return m_InputHandler.get(); }
  eng::GameObject* root() const;
  /// Node ids of the ball's route as the board computes it now.
  std::vector<uint32_t> Path() const;

  /// Puts a piece straight on a node with a rotation (for setting up a state; drags are tested apart).
  mossgrove::CTunnelEntity* Place(uint32_t tunnelId, uint32_t nodeId, eng::Vec3 euler = eng::Vec3(0.0f));

  // The battle's side, as the board sees it through CBoardGate.
  bool puzzle = true;
  bool playing = true;
  std::function<bool(mossgrove::eAction, eng::GameObject*)> check;
  struct DeleteButtonCall {
    eng::Vec3 pos;
    bool show;
  };
  std::vector<DeleteButtonCall> deleteButtonCalls;
  std::vector<bool> pieceMovingCalls;
  std::vector<std::string> sounds;

  /// Draws one frame and writes it as a PNG (only when drawing); false when it could not.
  bool Capture(const std::string& pngPath);

 private:
  void Build(uint32_t courseId, const CustomCourse* custom);
  void BuildTray();
  void Frame();

  Options m_options;
  std::unique_ptr<GameWorld> m_world;
  eng::ScriptedInput m_input;
  std::unique_ptr<eng::ui::EventSystem> m_events;
  std::unique_ptr<mossgrove::CInputHandler> m_InputHandler;
  std::unique_ptr<mossgrove::CDynamicComponent> m_Tray;
  std::vector<std::unique_ptr<mossgrove::CBlockComponent>> m_TrayItems;
  std::string m_error;
  bool m_drawing = false;
};

/// Where board pictures go: MOSSGROVE_BOARD_OUT, else test-output/board beside the data folder.
std::string PictureDir();

}  // namespace mtest
