#pragma once
// CTunnelEntity is one piece on the board (or waiting in the pool): a copy of its tray block's object with
// a trail, a pick actor and the looks the board needs. It turns by drag steps about the board's vertical
// axis or a level board axis and snaps to 90° steps when the finger lifts, slides along a line of nodes,
// and fades, glows or brightens for the selection, a drag and a solved board. Owned by CTunnelController,
// which makes it the first time a kind is put down with an empty pool and destroys it with itself. The
// jump, acceleration and warp kinds derive from it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/board/CPieceModel.h"
#include "game/content/CGameObject.h"

namespace eng {
class Renderer;
class MeshCollider;
class TrailRenderer;
}  // namespace eng

namespace mossgrove {

class CBaseBlockEntity;
class CNodeController;
class CNodeModel;
class CTunnelController;

/// The axis a turn in progress uses, chosen from its first drag step.
enum class ePeiceRotateStatus { None = 0, Y = 1, X = 2 };

class CTunnelEntity : public CGameObject {
 public:
  /// Degrees of turn per pixel of drag.
  static constexpr float kRotateFactor = 1.2f;
  static constexpr float kSnapSeconds = 0.2f;
  /// Where pooled pieces wait, out of every camera's sight.
  static inline const eng::Vec3 kPoolPosition{-10000.0f, 0.0f, 0.0f};

  CTunnelEntity(int32_t gameId, CBaseBlockEntity* block);
  ~CTunnelEntity() override;

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  /// Copies the block's object at once (no asset is fetched); the load name is "Tunnel_" + GameID.
  void LoadObject() override;
  void DestroyObject(eObjectDestroyType type) override;
  virtual void Retry();
  virtual void SetAlpha(float alpha);
  virtual void GlowAndTransparent();
  /// Plain pieces show nothing; the jump piece flashes.
  virtual void SplashBlock() {}

  /// One drag step of the finger (screen pixels since the last accepted move).
  void Rotate(eng::Vec3 dir);
  /// Snaps every local angle to the nearest 90°, over 0.2 s when `isLerp`.
  void FixRotate(bool isLerp);
  void MoveToNode(CNodeModel* node);
  void MoveBack();
  void MoveBegin();
  void MoveCompleted();
  void Selected();
  void DeSelected();
  void SetEmission(float power);
  /// Forgets the trail (after a jump to or from the pool).
  void ClearTrail();

  ePeiceRotateStatus RotateStatus() const { return m_RotateStatus; }
  /// The renderers' current "_Color" alpha, for the first renderer that has the property (1 without).
  float CurrentAlpha() const;
  /// The first renderer's current "_EmissionColor", if it has one.
  std::optional<eng::Color> CurrentEmission() const;
  eng::TrailRenderer* Trail() const;

  CPieceModel Model;
  CBaseBlockEntity* BaseBlockEntity = nullptr;
  bool IsMoving = false;
  bool IsSelected = false;
  CNodeModel* NodeTarget = nullptr;

 protected:
  CNodeController* NodeController() const;
  CTunnelController* PieceController() const;

  ePeiceRotateStatus m_RotateStatus = ePeiceRotateStatus::None;
  std::vector<eng::ObjectRef<eng::Renderer>> m_MeshRenders;
  std::vector<eng::ObjectRef<eng::MeshCollider>> m_MeshColliders;
  std::vector<std::optional<eng::Color>> m_DefaultColor;
  std::vector<std::optional<eng::Color>> m_EmissionColor;
  eng::ObjectRef<eng::TrailRenderer> m_Trail;
  eng::DisposableGroup m_Disposable;

 private:
  void SlideTo(eng::Vec3 target, std::function<void()> done);
  void ClearActor();
};

}  // namespace mossgrove
