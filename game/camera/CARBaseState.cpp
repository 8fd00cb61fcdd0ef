#include "game/camera/CARBaseState.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/camera/CCameraController.h"
#include "game/content/CGameObject.h"
#include "game/core/CControllerContainer.h"
#include "game/core/DriverSettings.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Constants.h"

namespace mossgrove {
namespace {

// The height of the board's lowest node in the board's own space (`fallback` for a board without nodes).
float LowestNodeHeight(const CNodeController& nodes, float fallback) {
  bool any = false;
  float lowest = fallback;
  for (const auto& [id, n] : nodes.Nodes()) {
    if (!n || !n->Model.Data) continue;
    const float y = n->Model.Data->vPosition.y;
    lowest = any ? std::min(lowest, y) : y;
    any = true;
  }
  return lowest;
}

// The scene's table decorations stand on layer 2, which a recipe's camera cannot name.
constexpr int kDecorationLayer = 2;
constexpr float kFarthest = 20.0f;
// The ball starts half a grid step before its start node.
constexpr float kBallStartBack = 0.5f * Constants::SCALE;

bool ARModeOn() {
  CPlayerData* p = CPlayerData::Instance();
  return p && p->data && p->data->ARMode;
}

// Whether every point, grown by `radius`, is seen inside the area from `eye` with rotation `inv` (world to
// camera) and the camera's half-angle tangents.
bool AllInside(const std::vector<eng::Vec3>& points, float radius, eng::Vec3 eye, const eng::Quat& inv,
               float tanX, float tanY, float nearPlane) {
  for (const eng::Vec3& p : points) {
    const eng::Vec3 q = inv * (p - eye);
    if (q.z - radius <= nearPlane) return false;
    const float left = 0.5f + 0.5f * (q.x - radius) / (q.z * tanX),
                right = 0.5f + 0.5f * (q.x + radius) / (q.z * tanX),
                bottom = 0.5f + 0.5f * (q.y - radius) / (q.z * tanY),
                top = 0.5f + 0.5f * (q.y + radius) / (q.z * tanY);
    if (left < CARBaseState::kAreaLeft || right > CARBaseState::kAreaRight ||
        bottom < CARBaseState::kAreaBottom || top > CARBaseState::kAreaTop)
      return false;
  }
  return true;
}
}  // namespace

eng::Vec3 CARBaseState::AreaDirection(const eng::Camera& camera) {
  const float tanY = std::tan(glm::radians(camera.fieldOfView()) * 0.5f), tanX = tanY * camera.aspect();
  const float cx = (kAreaLeft + kAreaRight) - 1.0f, cy = (kAreaBottom + kAreaTop) - 1.0f;
  const eng::Vec3 local = glm::normalize(eng::Vec3(cx * tanX, cy * tanY, 1.0f));
  return camera.transform()->rotation() * local;
}

float CARBaseState::FitDistance(const eng::Camera& camera, eng::Vec3 focus,
                                const std::vector<eng::Vec3>& points, float radius, float minDistance) {
  const float tanY = std::tan(glm::radians(camera.fieldOfView()) * 0.5f), tanX = tanY * camera.aspect();
  const eng::Quat inv = glm::inverse(camera.transform()->rotation());
  const eng::Vec3 dir = AreaDirection(camera);
  const float nearPlane = camera.nearClipPlane();
  auto fits = [&](float d) { return AllInside(points, radius, focus - dir * d, inv, tanX, tanY, nearPlane); };
  // Seen from farther along the ray every point moves towards the area's centre, so the points that fit
  // at one distance fit at every greater one: the least distance is found by halving.
  float lo = std::max(minDistance, 0.0f), hi = std::max(lo, 0.05f);
  if (fits(lo)) return lo;
  while (!fits(hi) && hi < kFarthest) hi *= 2.0f;
  if (hi >= kFarthest) return kFarthest;
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (fits(mid) ? hi : lo) = mid;
  }
  return hi;
}

std::vector<eng::Vec3> CARBaseState::FramedPoints() {
  std::vector<eng::Vec3> points;
  auto table = CSV::CSVNodesOfStage::dataMap();
  if (!table) return points;
  for (const auto& record : *table) points.push_back(record->vPosition);
  if (const auto& course = CStageCourseModel::courseData) {
    if (auto start = CSV::CSVNodesOfStage::Get(course->StartNodeID))
      points.push_back(start->vPosition - course->StartMoveDir * kBallStartBack);
    if (auto end = CSV::CSVNodesOfStage::Get(course->EndNode)) points.push_back(end->vPosition);
  }
  return points;
}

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
    if (m_ARCamera) m_CameraHome = m_ARCamera->transform()->localPosition();
    if (eng::Camera* game = m_GameCamera.get())
      game->SetCullingMask(game->cullingMask() | (1u << kDecorationLayer));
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
  eng::Camera* ar = m_ARCamera.get();
  const bool frame = !ARModeOn() && ar && camera == m_GameCamera.get();
  // In AR mode the tracked camera stands where the device is: the board goes in front of it there.
  if (ar && !ARModeOn()) ar->transform()->SetLocalPosition(m_CameraHome);
  if (gameRoot && camera) {
    eng::Vec3 center(0.0f);
    // A board on several heights stands on the table with its lowest level, where a flat board's nodes
    // are: the focus takes the node centre across and the lowest node's height.
    float lowest = 0.0f;
    if (auto* nodes = CControllerContainer::Peek<CNodeController>()) {
      center = nodes->CenterOfNodes;
      lowest = LowestNodeHeight(*nodes, center.y);
    }
    eng::Transform* c = camera->transform();
    const eng::Vec3 focus = c->position() + c->forward() * kPlaceDistance;
    gameRoot->transform()->SetLocalPosition(focus - eng::Vec3(center.x, lowest, center.z));
    std::vector<eng::Vec3> points = frame ? FramedPoints() : std::vector<eng::Vec3>();
    if (!points.empty()) {
      for (eng::Vec3& p : points) p = gameRoot->transform()->TransformPoint(p);
      const eng::Vec3 world = gameRoot->transform()->TransformPoint(center);
      const float d = FitDistance(*camera, world, points, kFrameRadius, CCameraController::MIN_DISTANCE);
      const eng::Vec3 eye = world - AreaDirection(*camera) * d;
      ar->transform()->SetPosition(ar->transform()->position() + (eye - c->position()));
    }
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
  if (DriverObjects* driver = DriverObjects::Running()) driver->ShowBackgroundARDevice(nullptr, nullptr);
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
