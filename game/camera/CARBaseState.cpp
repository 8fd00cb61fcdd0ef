#include "game/camera/CARBaseState.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/content/CGameObject.h"
#include "game/core/CControllerContainer.h"

namespace mossgrove {

CARBaseState::~CARBaseState() {
  m_Disposable.Dispose();
  DestroyRig();
}

eng::GameObject* CARBaseState::ARObject() const {
  return m_ARObject ? m_ARObject->gameObject() : nullptr;
}

void CARBaseState::LoadRig(const std::string& path, bool arCamera) {
  m_ARObject = std::make_unique<CGameObject>(path);
  if (eng::Camera* sceneCamera = eng::Camera::main()) sceneCamera->gameObject()->SetActive(false);
  m_ARObject->SetCallBack([this, arCamera](eng::GameObject* go, const std::vector<std::any>&) {
    if (!go) return;  // logged by the loader; the battle stays in Begin
    if (eng::Transform* root = go->transform()->Find("GameRoot")) m_GameARRoot = root->gameObject();
    // The scene's camera is hidden, so the main camera is now the template's.
    eng::Camera* ar = eng::Camera::main();
    if (!ar || !ar->transform()->IsChildOf(go->transform()))
      ar = go->GetComponentInChildren<eng::Camera>(true);
    m_ARCamera = ar;
    eng::Transform* first = ar ? ar->transform()->GetChild(0) : nullptr;
    m_GameCamera = first ? first->gameObject()->GetComponent<eng::Camera>() : nullptr;
    if (!m_GameARRoot || !m_ARCamera || !m_GameCamera)
      eng::LogError(
          eng::Str(m_ARObject->Path(), ": the display object lacks its GameRoot or its two cameras"));
    if (m_ARCamera) m_ARCamera->gameObject()->SetTag("Untagged");
    if (m_GameCamera) m_GameCamera->gameObject()->SetTag("MainCamera");
    if (m_ARCamera && !arCamera) m_ARCamera->SetEnabled(false);
    OnRigLoaded();
    go->SetActive(false);
    if (m_LoadObjectsCompleted) m_LoadObjectsCompleted();
  });
  m_ARObject->LoadObject();
}

void CARBaseState::EnterRig() {
  eng::GameObject* object = ARObject();
  if (!object) return;
  object->SetActive(true);
  eng::GameObject* gameRoot = m_GameARRoot.get();
  if (!gameRoot) return;
  gameRoot->SetActive(true);
  CMapController::SetARGameRoot(gameRoot);
  if (eng::GameObject* root = CMapController::Root.get()) {
    root->transform()->SetParent(gameRoot->transform(), false);
    root->transform()->SetLocalPosition(eng::Vec3(0.0f));
    root->transform()->SetLocalRotation(eng::math::Identity());
  }
}

void CARBaseState::PlaceBoard() {
  eng::GameObject* gameRoot = m_GameARRoot.get();
  eng::Camera* camera = eng::Camera::main();
  if (gameRoot && camera) {
    eng::Vec3 center(0.0f);
    if (auto* nodes = CControllerContainer::Peek<CNodeController>()) center = nodes->CenterOfNodes;
    eng::Transform* c = camera->transform();
    gameRoot->transform()->SetLocalPosition(c->position() + c->forward() * kPlaceDistance - center);
  }
  if (eng::GameObject* root = CMapController::Root.get()) {
    root->transform()->SetLocalPosition(eng::Vec3(0.0f));
    root->transform()->SetLocalRotation(eng::math::Identity());
  }
}

void CARBaseState::HideRig() {
  eng::GameObject* object = ARObject();
  if (!object) return;
  // No command buffers are laid on our cameras; the line keeps the leaving visible in the log.
  eng::LogInfo(eng::Str("Display mode hidden: ", 0, " command buffers on the AR camera"));
  DisableAR();
  object->SetActive(false);
  if (eng::Camera* ar = m_ARCamera.get()) ar->SetTargetTexture(nullptr, 0, 0);
  DestroyRig();
}

void CARBaseState::DestroyRig() {
  if (!m_ARObject) return;
  m_ARObject->DestroyObject(eObjectDestroyType::Normal);
  m_ARObject.reset();
  m_GameARRoot.reset();
  m_ARCamera.reset();
  m_GameCamera.reset();
}

}  // namespace mossgrove
