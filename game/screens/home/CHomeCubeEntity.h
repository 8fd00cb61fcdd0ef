#pragma once
// CHomeCubeEntity is the stage cube of the home scene: a loadable object made from "HomeCube.x", whose
// six faces "1" to "6" under "CubeRoot/Cube" are the six stages. A finger turns it about one axis per drag
// (chosen by the first move), a release snaps every angle to the nearest 90° in 0.2 s and plays "SE_03",
// and 0.2 s after the release the stage whose face meets the line from "CubeRoot/Forward" to the cube's
// centre is published on OnSelectedStageChanged. Each face shows a "Lock" with the player's apples while
// its stage is not open. The shadow "CubeRoot/CubeShadow" turns with the cube. Owned by
// CHomeLogicController, which destroys it with DestroyObject(Normal) when home is left.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Tween.h"
#include "game/board/CTunnelEntity.h"
#include "game/content/CGameObject.h"

namespace mossgrove {

class CHomeCubeEntity : public CGameObject {
 public:
  static constexpr const char* PATH = "resources/prefab/HomeCube.x";
  /// Degrees of turn per pixel of drag.
  static constexpr float kRotateFactor = 1.2f;
  static constexpr float kSnapSeconds = 0.2f;
  static constexpr float kSelectDelay = 0.2f;
  static constexpr uint32_t kStageCount = 6;

  /// The world rotation (Euler degrees) that turns stage n's face to the player, at index n - 1.
  static constexpr std::array<std::array<float, 3>, kStageCount> stageRotateValue{{
      {0, 0, 0},
      {0, 90, 0},
      {-90, 0, 0},
      {90, 0, 0},
      {0, 180, 0},
      {0, -90, 0},
  }};

  /// Stage ids, published 0.2 s after each release (the same stage again after a tap).
  eng::Subject<uint32_t> OnSelectedStageChanged;

  CHomeCubeEntity();
  ~CHomeCubeEntity() override;

  /// The base completion (placement and the owner's callback), then the three parts, the stage last
  /// chosen, the locks, and the locks again whenever the player's apples or opened stages change.
  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  /// The base destroy, then everything the cube subscribed or started.
  void DestroyObject(eObjectDestroyType type) override;

  /// One drag step (screen pixels since the last counted move): about the world's up axis by
  /// -dir.x × 1.2° or about its right axis by dir.y × 1.2°, the axis chosen by the drag's first step.
  void Rotate(eng::Vec3 dir);
  /// Snaps to the nearest 90° on every axis over 0.2 s, plays "SE_03" and publishes the facing stage
  /// 0.2 s later.
  void FixRotate();
  /// Ends a snap in progress where it is and forgets its pending selection (a new drag takes over).
  void StopSnap();
  /// The stage whose face meets the line from Forward to the cube's centre (that face is turned upright
  /// for the player); 0 when the line meets none.
  uint32_t GetCurrentSelectedStage();
  /// Turns the cube and its shadow to face stage `stageID` to the player (1 to 6; others are ignored); a
  /// snap in progress ends and makes no choice.
  void SetStage(uint32_t stageID);
  /// Each face's lock shows the player's apples (and, where the face has an "AppleRequired" label, "/" and
  /// the stage's requirement), and is shown only while its stage is not open.
  void SetCubeValue();

  ePeiceRotateStatus RotateStatus() const { return m_RotateStatus; }
  eng::Transform* cubeStage() const { return m_CubeStage.get(); }
  eng::Transform* shadow() const { return m_Shadow.get(); }
  eng::Transform* forward() const { return m_Forward.get(); }
  bool snapping() const { return m_SnapCube.IsActive() || m_SnapShadow.IsActive(); }

  /// The snap target of one Euler angle (degrees, 0 to 360): the nearest multiple of 90, halves upward.
  static float SnapAngle(float e);

 private:
  eng::DisposableGroup m_Disposable;
  ePeiceRotateStatus m_RotateStatus = ePeiceRotateStatus::None;
  eng::ObjectRef<eng::Transform> m_CubeStage;
  eng::ObjectRef<eng::Transform> m_Shadow;
  eng::ObjectRef<eng::Transform> m_Forward;
  eng::Tween m_SnapCube;
  eng::Tween m_SnapShadow;
  eng::Disposable m_SelectTimer;
};

}  // namespace mossgrove
