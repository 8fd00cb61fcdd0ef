#pragma once
// The warp pieces. An entrance (CWarpInPieceEntity) and an exit (CWarpOutPieceEntity) are paired by the
// piece controller when they are put (the exit goes with the entrance that waits for one) and unpaired
// when either is taken back; a pair shows one number, 1 to 99, on both labels. Each watches its child
// "Trigger" for the ball. At an entrance the ball is held; half a second later it comes out of the
// entrance's exit and runs on, or, with no exit, the run ends in the battle's explosion. The board's route
// (CRouteRule) goes the same way: a paired entrance is followed by its exit's node. Each trigger reacts
// once per run and is armed again on a retry. Made and owned by CTunnelController.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "engine/rx/Disposable.h"
#include "game/board/CTunnelEntity.h"

namespace eng {
class GameObject;
class TextMesh;
}  // namespace eng

namespace mossgrove {

class CWarpPieceEntity : public CTunnelEntity {
 public:
  /// How long the ball stays in an entrance before it comes out of the exit (or the run explodes).
  static constexpr float kWarpSeconds = 0.5f;

  using CTunnelEntity::CTunnelEntity;
  ~CWarpPieceEntity() override;

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void Retry() override;
  void DestroyObject(eObjectDestroyType type) override;

  /// The pair number, shown on the label as a decimal number (0 after an unpairing).
  void SetID(int id);

  /// The pair number; 0 while not numbered.
  int32_t IDWarp = 0;
  /// The child "Trigger" the ball passes through.
  eng::ObjectRef<eng::GameObject> TriggerObject;
  /// The number label (null when the template has none).
  eng::TextMesh* Label() const;

 protected:
  virtual void OnBallEnter() = 0;
  /// The entrance's wait for the ball; cleared by a retry.
  eng::DisposableGroup m_WarpTimer;

 private:
  eng::ObjectRef<eng::TextMesh> m_Label;
  eng::DisposableGroup m_TriggerWatch;
};

class CWarpOutPieceEntity;

class CWarpInPieceEntity : public CWarpPieceEntity {
 public:
  using CWarpPieceEntity::CWarpPieceEntity;
  /// The exit, or null while this entrance waits for one.
  CWarpOutPieceEntity* OutPiece = nullptr;

 protected:
  void OnBallEnter() override;
};

class CWarpOutPieceEntity : public CWarpPieceEntity {
 public:
  using CWarpPieceEntity::CWarpPieceEntity;
  /// The entrance, or null.
  CWarpInPieceEntity* InPiece = nullptr;

 protected:
  void OnBallEnter() override;
};

}  // namespace mossgrove
