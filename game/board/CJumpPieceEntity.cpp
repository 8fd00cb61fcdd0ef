/*
 * Handles the spring's renderer alongside the base tunnel piece. LoadObjectCompleted finds it and
 * reads its template colour; the later calls work on its material and leave it out when none was
 * found. They share m_LastColor: SetAlpha writes it, and both the flash and the glow end on it.
 */
#include "game/board/CJumpPieceEntity.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/core/DriverSettings.h"

namespace mossgrove {

void CJumpPieceEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  CTunnelEntity::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  eng::Renderer* r = nullptr;
  if (go)
    go->ForEachInTree([&r](eng::GameObject& g) {
      if (!r && g.name() == "Jump") r = g.GetComponent<eng::Renderer>();
    });
  m_JumpMesh = r;
  if (r) m_JumpColor = r->material()->GetColor("_Color");
  m_LastColor = m_JumpColor;
}

void CJumpPieceEntity::DestroyObject(eObjectDestroyType type) {
  // Stops the flash before the base destroys the piece, since its setters hold a raw material
  // pointer.
  if (eng::Renderer* r = m_JumpMesh.get()) eng::tween::KillAll(r->material());
  CTunnelEntity::DestroyObject(type);
}

void CJumpPieceEntity::SetAlpha(float alpha) {
  CTunnelEntity::SetAlpha(alpha);
  eng::Renderer* r = m_JumpMesh.get();
  if (!r) return;
  // Starts from the template colour, not the material's current one, so a flash in progress cannot
  // leave its red here.
  m_LastColor = m_JumpColor;
  m_LastColor.a = alpha;
  r->material()->SetColor("_Color", m_LastColor);
}

void CJumpPieceEntity::SplashBlock() {
  eng::Renderer* r = m_JumpMesh.get();
  if (!r) return;
  eng::Material* m = r->material();
  eng::tween::KillAll(m);
  auto get = [m] { return m->GetColor("_Color"); };
  auto set = [m](eng::Color c) { m->SetColor("_Color", c); };
  eng::ObjectRef<eng::Object> owner(r);
  eng::tween::ColorTo(get, set, eng::Color{1, 0, 0, m_LastColor.a}, kSplashSeconds, m, owner);
  // The red is reached at 0.1 s and held until 0.2 s, and the old colour is back at 0.3 s.
  eng::tween::ColorTo(get, set, m_LastColor, kSplashSeconds, m, owner).SetDelay(2 * kSplashSeconds);
}

void CJumpPieceEntity::GlowAndTransparent() {
  CTunnelEntity::GlowAndTransparent();
  // Then the spring takes the driver's standard material, in its own colour. The glow just started on the
  // spring's old material stops first: that material goes with the change.
  eng::Renderer* r = m_JumpMesh.get();
  DriverObjects* driver = DriverObjects::Running();
  if (!r || !driver || !driver->StandardMaterial) return;
  eng::tween::KillAll(r);
  eng::tween::KillAll(r->material());
  r->SetSharedMaterial(driver->StandardMaterial);
  r->material()->SetColor("_Color", m_LastColor);
}

}  // namespace mossgrove
