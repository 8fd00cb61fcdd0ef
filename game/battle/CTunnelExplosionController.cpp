#include "game/battle/CTunnelExplosionController.h"

#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/cut/Breakable.h"
#include "engine/cut/PlaneCutter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"
#include "game/battle/CTunnelExplosionEntity.h"
#include "game/board/CMapController.h"
#include "game/board/CPieceActor.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/content/LoadHelper.h"
#include "game/core/CControllerContainer.h"
#include "game/util/Utility.h"

namespace mossgrove {

CTunnelExplosionController::CTunnelExplosionController() = default;

CTunnelExplosionController::~CTunnelExplosionController() {
  Dispose();
}

void CTunnelExplosionController::LoadObjects() {
  LoadHelper::LoadObject(
      CTunnelExplosionEntity::PATH, CTunnelExplosionEntity::PATH, eLoadPriority::Normal,
      [](const std::string&, AssetPtr) {}, false, true);
}

// Made on first need and again after Clear has reset the reference; without a map root it is
// created with no parent.
eng::GameObject* CTunnelExplosionController::EnsureHolder() {
  if (!m_Holder) {
    eng::GameObject* root = CMapController::Root.get();
    m_Holder = eng::GameObject::Create("TunnelExplosions", root ? root->transform() : nullptr);
  }
  return m_Holder.get();
}

void CTunnelExplosionController::Create() {
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  if (!pieces) return;
  for (const auto& [gameId, piece] : pieces->TunnelsOnGrid()) {
    if (!piece || !piece->transform()) continue;
    auto entity = std::make_unique<CTunnelExplosionEntity>();
    eng::Transform* place = piece->transform();
    eng::ObjectRef<eng::Transform> source(place);
    entity->SetTranform(place->position(), place->rotation());
    eng::ObjectRef<eng::GameObject> holder(EnsureHolder());
    entity->SetCallBack([source, holder](eng::GameObject* go, const std::vector<std::any>&) {
      if (!go) return;
      if (eng::Transform* from = source.get()) {
        go->transform()->SetPositionAndRotation(from->position(), from->rotation());
        DressAsPiece(go, from->gameObject());
      }
      // Under the holder, so the fragments (siblings of what was cut) go when the holder goes.
      if (holder) go->transform()->SetParent(holder->transform(), true);
    });
    entity->LoadObject();
    m_Explosions.push_back(std::move(entity));
  }
}

void CTunnelExplosionController::DressAsPiece(eng::GameObject* standIn, const eng::GameObject* piece) {
  if (!standIn || !piece) return;
  // Runs before the copy is attached, so that only the template's own children are switched off.
  for (int i = 0; i < standIn->transform()->childCount(); ++i)
    standIn->transform()->GetChild(i)->gameObject()->SetActive(false);
  eng::GameObject* copy = eng::Instantiate(*piece, standIn->transform(), false);
  copy->SetName("Pieces");
  copy->SetActive(true);
  copy->transform()->SetLocalPosition(eng::Vec3(0.0f));
  copy->transform()->SetLocalRotation(eng::math::Identity());
  // Only its looks: nothing of the copy takes part in picking, the route's casts or the trail.
  std::vector<eng::Component*> doomed;
  for (auto* c : copy->GetComponentsInChildren<eng::Collider>(true)) doomed.push_back(c);
  for (auto* c : copy->GetComponentsInChildren<eng::KinematicBody>(true)) doomed.push_back(c);
  for (auto* c : copy->GetComponentsInChildren<eng::TrailRenderer>(true)) doomed.push_back(c);
  for (auto* c : copy->GetComponentsInChildren<CPieceActor>(true)) doomed.push_back(c);
  // Removed at once rather than later, so the old colliders are gone before the box colliders are
  // added below.
  for (auto* c : doomed) eng::DestroyImmediate(c);
  std::shared_ptr<eng::Material> lining;
  for (auto* r : copy->GetComponentsInChildren<eng::MeshRenderer>(true))
    for (const auto& m : r->sharedMaterials())
      if (!lining && m && m->name() == kLiningMaterial) lining = std::make_shared<eng::Material>(*m);
  if (lining) {
    Utility::SetupMaterialWithBlendMode(lining.get(), 0);
    eng::Color c = lining->GetColor("_Color");
    c.a = 1.0f;
    lining->SetColor("_Color", c);
  }
  for (auto* r : copy->GetComponentsInChildren<eng::MeshRenderer>(true)) {
    eng::GameObject* g = r->gameObject();
    auto* filter = g->GetComponent<eng::MeshFilter>();
    if (!filter || !filter->sharedMesh()) continue;
    const eng::Bounds b = filter->sharedMesh()->bounds();
    auto* box = g->AddComponent<eng::BoxCollider>(b.size());
    // Mesh bounds need not be centred on the origin: a mesh from 0 to 2 along x needs a box of
    // size 2 centred at 1.
    box->SetCenter(b.center);
    auto* breakable = g->AddComponent<eng::cut::Breakable>();
    breakable->spread = kSpread;
    breakable->spin = kSpin;
    breakable->settle = kSettle;
    breakable->capMaterial = lining;
  }
}

void CTunnelExplosionController::SetFragmentsAlpha(float alpha) {
  eng::GameObject* holder = m_Holder.get();
  if (!holder) return;
  // Searched afresh on each call, so fragments made by later cuts are included.
  for (auto* r : holder->GetComponentsInChildren<eng::MeshRenderer>(false)) {
    for (eng::Material* m : r->materials()) {
      // The fade calls this repeatedly; a material whose factor is already 10 skips the switch and
      // only has its alpha written.
      if (m->GetFloat("_DstBlend") != 10.0f) Utility::SetupMaterialWithBlendMode(m, 3);
      eng::Color c = m->GetColor("_Color");
      c.a = alpha;
      m->SetColor("_Color", c);
    }
  }
}

void CTunnelExplosionController::Explosion() {
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>())
    for (const auto& [gameId, piece] : pieces->TunnelsOnGrid())
      if (piece) piece->SetActive(false);
  for (auto& entity : m_Explosions) entity->SetActive(true);
  // One plane per fixed step, starting with this one; it runs apart from the battle's states.
  m_Cut.Clear();
  auto step = std::make_shared<int>(0);
  // Step 0 cuts at once; the next three fixed updates do steps 1 to 3, and the one after them
  // finds the counter at 4 and ends the subscription.
  DoCutStep((*step)++);
  eng::rx::EveryFixedUpdate().Subscribe(
      [this, step](long) {
        if (*step >= kCutSteps) {
          m_Cut.Clear();
          return;
        }
        DoCutStep((*step)++);
      },
      m_Cut);
  m_Fade.Clear();
  eng::rx::Timer(kFadeDelay)
      .Subscribe(
          [this](eng::Unit) {
            auto alpha = std::make_shared<float>(1.0f);
            // The getter and setter share this value, which outlives the timer callback. Fading
            // starts 0.8 s after the burst and ends at 1.8 s; tagging the tween with this lets
            // Clear kill it.
            eng::tween::Float([alpha] { return *alpha; },
                              [this, alpha](float a) {
                                *alpha = a;
                                SetFragmentsAlpha(a);
                              },
                              0.0f, kFadeDuration, this, m_Holder);
          },
          m_Fade);
}

// Steps 0 to 3 give the directions (0, 1), (0.71, 0.71), (1, 0) and (0.71, -0.71) in x and y.
void CTunnelExplosionController::DoCutStep(int i) {
  const float a = kCutAngleStep * static_cast<float>(i) * eng::math::kDeg2Rad;
  const eng::Vec3 d = glm::normalize(eng::Vec3(std::sin(a), std::cos(a), 0.0f));
  const eng::Vec3 c = CMapController::GetRealCenterNode();
  CreateCutPlane(c + d, c - d);
}

// The points must differ and their line must not run along the forward axis, or a zero vector
// would be normalized. For a vertical line the normal lies along x.
eng::GameObject* CTunnelExplosionController::CreateCutPlane(eng::Vec3 start, eng::Vec3 end) {
  const eng::Vec3 m = (start + end) * 0.5f;
  const eng::Vec3 u = glm::normalize(end - start);
  const eng::Vec3 n = glm::normalize(glm::cross(eng::math::kForward, u));
  eng::cut::PlaneCutter* cutter = eng::cut::PlaneCutter::Spawn("CutPlane", m, n, CutPlaneSize, 0.01f);
  eng::Transform* t = cutter->transform();
  // Turning about the normal keeps the plane; it only squares the flat box up with the board.
  const eng::Vec3 f = t->forward();
  // Clamped because rounding can push the dot product just past 1, where acos gives NaN.
  float angle = std::acos(glm::clamp(glm::dot(glm::normalize(f), eng::math::kForward), -1.0f, 1.0f)) *
                eng::math::kRad2Deg;
  if (n.y < 0.0f) angle = -angle;
  t->RotateAround(m, n, angle);
  return cutter->gameObject();
}

// Stops the cut, timer and tween first, so none of them can act on objects being removed. Also
// reached from the destructor through Dispose.
void CTunnelExplosionController::Clear() {
  m_Cut.Clear();
  m_Fade.Clear();
  eng::tween::KillAll(this);
  for (auto& entity : m_Explosions) entity->DestroyObject(eObjectDestroyType::Normal);
  m_Explosions.clear();
  if (m_Holder) eng::Destroy(m_Holder.get());
  m_Holder.reset();
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>())
    for (const auto& [gameId, piece] : pieces->TunnelsOnGrid())
      if (piece && piece->gameObject()) piece->SetActive(true);
}

void CTunnelExplosionController::Dispose() {
  Clear();
}

}  // namespace mossgrove
