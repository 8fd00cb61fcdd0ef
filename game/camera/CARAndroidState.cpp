#include "game/camera/CARAndroidState.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/ArCameraBackground.h"
#include "engine/services/ArSession.h"
#include "engine/services/ArTrackedPose.h"
#include "game/core/DriverSettings.h"
#include "game/data/CPlayerData.h"

namespace mossgrove {
namespace {
// The scene's decorations (the roots stand on layer 2, their parts on their own layers, all below the scene's
// "DynamicObject") belong to the normal view: the AR view shows the room instead.
constexpr uint32_t kDecorationMask = 1u << 2;

void ShowSceneDecorations(bool show) {
  eng::Scene& scene = eng::World::ActiveScene();
  for (size_t i = 0; i < scene.rootCount(); ++i)
    if (eng::GameObject* root = scene.root(i))
      if (eng::Transform* decorations = root->transform()->Find("DynamicObject"))
        decorations->gameObject()->SetActive(show);
}
// The render texture is half the screen on each side: the picture is filmed at about that size, and the
// oil painting's strokes are measured in its texels.
constexpr int kTargetDivisor = 2;

void TargetRenderTexture(eng::Camera* ar) {
  DriverObjects* driver = DriverObjects::Running();
  if (!ar || !driver || !driver->renderTexture) return;
  eng::RenderTexture& rt = *driver->renderTexture;
  rt.Resize(std::max(1, eng::Screen::width() / kTargetDivisor),
            std::max(1, eng::Screen::height() / kTargetDivisor));
  ar->SetTargetTexture(&rt, rt.width(), rt.height());
}
}  // namespace

CARAndroidState::~CARAndroidState() = default;

void CARAndroidState::LoadObjects() {
  LoadRig(AROBJECTPATH, true);
}

void CARAndroidState::OnRigLoaded() {
  eng::Camera* ar = ARCamera();
  if (!ar) return;
  if (eng::Transform* parent = ar->transform()->parent())
    m_Session = parent->gameObject()->GetComponent<eng::services::ArSession>();
  m_TrackedPose = ar->gameObject()->GetComponent<eng::services::ArTrackedPose>();
  m_Background = ar->gameObject()->GetComponent<eng::services::ArCameraBackground>();
  if (!m_Session || !m_TrackedPose || !m_Background)
    eng::LogError(
        eng::Str(AROBJECTPATH, ": the AR rig lacks its tracking, pose or camera-picture component"));
  TargetRenderTexture(ar);
}

void CARAndroidState::Enter() {
  EnterRig();
}

void CARAndroidState::ResetPos() {
  PlaceBoard();
}

void CARAndroidState::Hide() {
  HideRig();
}

void CARAndroidState::SetComponentsEnabled(bool on) {
  if (auto* session = m_Session.get()) session->SetEnabled(on);
  if (eng::Camera* ar = ARCamera()) {
    ar->SetEnabled(on);
    if (on) TargetRenderTexture(ar);
  }
  if (auto* pose = m_TrackedPose.get()) pose->SetEnabled(on);
  if (auto* background = m_Background.get()) background->SetEnabled(on);
  if (eng::Camera* game = GameCamera())
    game->SetCullingMask(on ? game->cullingMask() & ~kDecorationMask : game->cullingMask() | kDecorationMask);
  ShowSceneDecorations(!on);
}

void CARAndroidState::EnableAR() {
  SetComponentsEnabled(true);
}

void CARAndroidState::DisableAR() {
  SetComponentsEnabled(false);
}

bool CARAndroidState::IsTracking() const {
  const auto* session = m_Session.get();
  return session && session->isActiveAndEnabled() && session->tracking();
}

void CARAndroidState::Dispose() {
  CARBaseState::Dispose();
  // With AR off the rig stays for the board's own teardown; the scene end takes it.
  Data* data = CPlayerData::Instance()->data.get();
  if (data && data->ARMode) DestroyRig();
}

}  // namespace mossgrove
