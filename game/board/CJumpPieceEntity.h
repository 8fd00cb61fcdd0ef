#pragma once
// CJumpPieceEntity is the jump piece: a plain tunnel by its openings whose spring, the child "Jump", fades
// with the piece, flashes red when the piece stands in the way of a move, and keeps its colour apart so
// the flash always returns to the alpha last given. Made by CTunnelController for blocks of type Jump.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "game/board/CTunnelEntity.h"

namespace mossgrove {

class CJumpPieceEntity : public CTunnelEntity {
 public:
  /// Each half of the red flash, and the pause between them.
  static constexpr float kSplashSeconds = 0.1f;

  using CTunnelEntity::CTunnelEntity;

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;
  void SetAlpha(float alpha) override;
  void GlowAndTransparent() override;
  void SplashBlock() override;

  /// The spring's renderer (null when the template has no "Jump" child).
  eng::Renderer* JumpMesh() const { return m_JumpMesh.get(); }
  eng::Color LastColor() const { return m_LastColor; }

 private:
  eng::ObjectRef<eng::Renderer> m_JumpMesh;
  eng::Color m_JumpColor{1, 1, 1, 1};
  eng::Color m_LastColor{1, 1, 1, 1};
};

}  // namespace mossgrove
