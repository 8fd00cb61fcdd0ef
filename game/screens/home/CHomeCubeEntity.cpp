/*
 * Turns the home scene's stage cube and works out which stage faces the player. During a drag,
 * Rotate turns the cube and its shadow together; FixRotate then starts the snap tweens and a
 * timer, and when the timer fires GetCurrentSelectedStage finds the facing side by a line cast and
 * the result is published. SetStage places the cube directly and cancels a pending snap and
 * selection. SetCubeValue refreshes the locks from the player data, once after loading and again
 * on each change of that data.
 */
#include "game/screens/home/CHomeCubeEntity.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/rx/Rx.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVStage.h"
#include "game/data/LayerName.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"

namespace mossgrove {

namespace {

// Logs a missing part and returns null, so a changed prefab leaves that part unused; the methods
// test the references before using them.
eng::Transform* FindPart(eng::GameObject* root, const char* path) {
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  if (!t) eng::LogError(eng::Str("HomeCube: no ", path, " in the cube"));
  return t;
}

// A face's name is its stage id; anything else is no stage.
uint32_t StageOfName(const std::string& name) {
  // At most two digits are accepted, so the sum cannot overflow: "12" becomes 1 * 10 + 2 = 12. The
  // name "0" also yields 0, which callers read as no stage.
  if (name.empty() || name.size() > 2) return 0;
  uint32_t id = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + static_cast<uint32_t>(c - '0');
  }
  return id;
}

}  // namespace

CHomeCubeEntity::CHomeCubeEntity() : CGameObject(PATH) {}

CHomeCubeEntity::~CHomeCubeEntity() {
  m_Disposable.Dispose();
}

// Adds half a step away from zero, then truncates: 44 gives 0, 45 gives 90, and -45 gives -90. 350
// gives 360, the same orientation as 0.
float CHomeCubeEntity::SnapAngle(float e) {
  const float sign = e >= 0 ? 1.0f : -1.0f;
  return std::trunc(e / 90.0f + sign * 0.5f) * 90.0f;
}

void CHomeCubeEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  // The base runs first because the parts are looked up in the object it provides.
  CGameObject::LoadObjectCompleted(interim, std::move(asset));
  eng::GameObject* go = gameObject();
  if (!go) return;
  m_CubeStage = FindPart(go, "CubeRoot/Cube");
  m_Shadow = FindPart(go, "CubeRoot/CubeShadow");
  m_Forward = FindPart(go, "CubeRoot/Forward");
  if (const Data* data = CPlayerData::Instance()->data.get()) SetStage(data->LastSelectedStage);
  SetCubeValue();
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnValueChanged.Subscribe([this](eng::Unit) { SetCubeValue(); }, m_Disposable);
}

void CHomeCubeEntity::DestroyObject(eObjectDestroyType type) {
  // The tweens are stopped while their transforms are still referenced, before the base destroys
  // the object.
  if (m_CubeStage) eng::tween::KillAll(m_CubeStage.get());
  if (m_Shadow) eng::tween::KillAll(m_Shadow.get());
  CGameObject::DestroyObject(type);
  m_Disposable.Dispose();
  m_CubeStage.reset();
  m_Shadow.reset();
  m_Forward.reset();
}

void CHomeCubeEntity::Rotate(eng::Vec3 dir) {
  // The axis stays locked until FixRotate resets the status, so a drag that curves keeps turning
  // the same way. A tie goes to the vertical axis. A step of 10 pixels to the right turns the cube
  // by -12 degrees.
  if (m_RotateStatus == ePeiceRotateStatus::None)
    m_RotateStatus = std::fabs(dir.x) >= std::fabs(dir.y) ? ePeiceRotateStatus::Y : ePeiceRotateStatus::X;
  eng::Vec3 axis = m_RotateStatus == ePeiceRotateStatus::Y ? eng::math::kUp : eng::math::kRight;
  float degrees = m_RotateStatus == ePeiceRotateStatus::Y ? -dir.x * kRotateFactor : dir.y * kRotateFactor;
  if (m_CubeStage) m_CubeStage->Rotate(axis, degrees, eng::Space::World);
  if (m_Shadow) m_Shadow->Rotate(axis, degrees, eng::Space::World);
}

void CHomeCubeEntity::FixRotate() {
  if (m_CubeStage) {
    const eng::Vec3 e = m_CubeStage->localEulerAngles();
    const eng::Quat target = eng::math::Euler(SnapAngle(e.x), SnapAngle(e.y), SnapAngle(e.z));
    m_SnapCube = eng::tween::LocalRotate(m_CubeStage.get(), target, kSnapSeconds);
    // The shadow gets the cube's target, not one computed from its own angles, so the two end
    // aligned.
    if (m_Shadow) m_SnapShadow = eng::tween::LocalRotate(m_Shadow.get(), target, kSnapSeconds);
  }
  m_RotateStatus = ePeiceRotateStatus::None;
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_03);
  // A selection pending from an earlier release is dropped, so two quick releases do not publish
  // twice.
  m_SelectTimer.Dispose();
  m_SelectTimer = eng::rx::Timer(kSelectDelay)
                      .Subscribe(
                          [this](const eng::Unit&) {
                            uint32_t stage = GetCurrentSelectedStage();
                            if (stage != 0) OnSelectedStageChanged.OnNext(stage);
                          },
                          m_Disposable);
}

void CHomeCubeEntity::StopSnap() {
  // Killed without completing, unlike in GetCurrentSelectedStage, so the cube stays at its present
  // angle for the next drag.
  m_SnapCube.Kill();
  m_SnapShadow.Kill();
  m_SelectTimer.Dispose();
}

uint32_t CHomeCubeEntity::GetCurrentSelectedStage() {
  if (!m_CubeStage || !m_Forward) return 0;
  // The snap and the selection last equally long; the face test and the upright turn need the snap's
  // final placement, not the one of the frame before it.
  m_SnapCube.Kill(true);
  m_SnapShadow.Kill(true);
  const uint32_t mask = eng::Layers::GetMask({LayerName::HomeCube});
  // The cast runs from outside towards the centre, so the face nearest the player is met first;
  // the mask keeps other layers out of the way.
  auto hit = eng::PhysicsWorld::Linecast(m_Forward->position(), m_CubeStage->position(), mask);
  if (!hit || !hit->gameObject) return 0;
  uint32_t stage = StageOfName(hit->gameObject->name());
  if (stage == 0) return 0;
  // Despite its name the method changes the scene: it sets the face's world rotation, undoing the
  // roll that turns about several axes can leave.
  hit->gameObject->transform()->SetRotation(eng::math::Identity());
  return stage;
}

void CHomeCubeEntity::SetStage(uint32_t stageID) {
  // Checked before the table lookup, since 0 - 1 would wrap to a huge index. A rejected id leaves
  // a running snap alone.
  if (stageID < 1 || stageID > kStageCount) {
    eng::LogWarning(eng::Str("HomeCube: no face for stage ", stageID));
    return;
  }
  // A placement wins over a snap still on its way (and the choice that snap would make).
  StopSnap();
  const auto& e = stageRotateValue[stageID - 1];
  const eng::Quat q = eng::math::Euler(e[0], e[1], e[2]);
  if (m_CubeStage) m_CubeStage->SetRotation(q);
  if (m_Shadow) m_Shadow->SetRotation(q);
}

void CHomeCubeEntity::SetCubeValue() {
  const Data* data = CPlayerData::Instance()->data.get();
  if (!m_CubeStage || !data) return;
  const std::string apples = std::to_string(data->Apple);
  for (uint32_t n = 1; n <= kStageCount; ++n) {
    eng::Transform* lock = m_CubeStage->Find(std::to_string(n) + "/Lock");
    if (!lock) continue;
    if (eng::Transform* amount = lock->Find("AppleAmount"))
      if (auto* text = amount->gameObject()->GetComponent<eng::TextMesh>()) text->SetText(apples);
    // The lock also says what the stage asks for, when its face has room for it.
    if (eng::Transform* required = lock->Find("AppleRequired"))
      if (auto* text = required->gameObject()->GetComponent<eng::TextMesh>())
        if (auto stage = CSV::CSVStage::Get(n)) text->SetText("/" + std::to_string(stage->AppleRequired));
    // With StageClearID at 3, the locks of stages 4 to 6 show and those of 1 to 3 are hidden.
    lock->gameObject()->SetActive(n > data->StageClearID);
  }
}

}  // namespace mossgrove
