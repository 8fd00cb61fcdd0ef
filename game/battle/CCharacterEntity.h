#pragma once
// CCharacterEntity is the ball: the player's chosen animal ("resources/prefab/characters/CharacterN.x",
// N = selectedIndexCharacter + 1), whose first child is the body that spins while it runs and whose
// collider lies on the layer "Ball". It waits just behind the course's start node, facing the start
// direction; Move starts a run along the route that the placed pieces open (CNodeController::GetPath),
// and the run ends in a clear (the apple's trigger calls Clear) or a failed run (Lose: a wall faces the
// ball at the start, or the route gave out). Owned by CCharacterController, which loads it with the board
// and destroys it with the game scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"
#include "game/battle/eCharacterState.h"
#include "game/content/CGameObject.h"

namespace mossgrove {

class CCharacterStateController;
class CNodeEntity;

class CCharacterEntity : public CGameObject {
 public:
  static constexpr const char* PATH = "resources/prefab/characters/{0}.x";
  /// How far behind the start node the ball waits, along the start direction.
  static constexpr float kStartBack = 0.025f;
  static constexpr float kGrowScale = 1.3f;
  /// After touching the apple: the battle's clear state, and the play music again.
  static constexpr float kClearDelay = 2.0f;
  static constexpr float kClearMusicDelay = 4.754f;
  static constexpr float kStarsSeconds = 5.0f;

  /// The ball of character `selectedIndexCharacter` (0 for "Character1").
  explicit CCharacterEntity(int selectedIndexCharacter);
  ~CCharacterEntity() override;

  /// "resources/prefab/characters/Character" + (index + 1) + ".x".
  static std::string PathFor(int selectedIndexCharacter);

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;

  /// Scale 1, just behind the start node facing the start direction, body unturned.
  void ResetPos();
  /// Starts a run: fails at once when a wall stands between the ball and the start node; otherwise takes
  /// the route from the start node and runs it.
  void Move();
  /// Runs along `route` (the node objects, in order). Move uses it with the route of the pieces.
  void RunAlong(std::vector<eng::ObjectRef<eng::Transform>> route);
  /// The apple was touched: the stars, the clear sounds, the battle's clear in 2 s.
  void Clear();
  /// The run failed: the lose sound, the battle's explosion.
  void Lose();
  /// Back on the start for another try: pending timers dropped, the apple shown, Idle.
  void Retry();
  /// Shows or hides the ball.
  void Active(bool b);
  /// Scale 1.3 (the glow after a clear).
  void Grow();
  /// Held in a warp entrance on a run: `Lock` set; false (nothing changes) when the ball is not running.
  bool EnterWarp();
  /// Out of the warp at `exitNode`: `Lock` cleared, the run goes on from there.
  void LeaveWarp(CNodeEntity* exitNode);

  /// The route of the current run, as the board's nodes.
  std::vector<CNodeEntity*> PathMove;
  /// The route of the current run as node ids in running order (what the clear rating records).
  std::vector<uint32_t> PathMoveIds;
  CNodeEntity* startNode = nullptr;
  eng::Vec3 startMoveDir{1.0f, 0.0f, 0.0f};
  /// Set while the ball is held in a warp entrance; the run waits for the entrance while it is set.
  bool Lock = false;

  CCharacterStateController* StateController() const { return m_StateController.get(); }
  eCharacterState CurState() const;
  /// The route the move state follows (set by RunAlong).
  const std::vector<eng::ObjectRef<eng::Transform>>& RouteTargets() const { return m_RouteTargets; }
  /// The spinning body: the first child, or null.
  eng::Transform* Body() const;

 private:
  int m_SelectedIndex = 0;
  std::unique_ptr<CCharacterStateController> m_StateController;
  std::vector<eng::ObjectRef<eng::Transform>> m_RouteTargets;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
