/*
 * Turns a copy of a tray block into a live board piece and drives its motion and looks. LoadObject
 * clones the block and passes on to LoadObjectCompleted, which collects the renderers and
 * remembers their colours; the alpha, emission and glow code works from those remembered values. A
 * turn is a run of Rotate steps closed by FixRotate. A slide goes through MoveToNode, MoveBegin
 * and SlideTo and ends in MoveCompleted, with MoveBack in between when the node turns out to be
 * taken. The piece controller is looked up anew for each report and skipped when absent.
 */
#include "game/board/CTunnelEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBoardGate.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CPieceActor.h"
#include "game/board/CTunnelController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Constants.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {

// Objects with this name also have their material's blend mode switched in SetAlpha; other
// renderers only get a new "_Color".
constexpr const char* kBlendPart = "op_02";
// Utility::SetupMaterialWithBlendMode modes.
constexpr int kBlendOpaque = 0;
constexpr int kBlendTransparent = 3;
// A factor on the remembered emission colour: a channel of 0.2 becomes 0.6, and a factor of 1
// brings back 0.2.
constexpr float kSelectedEmission = 3.0f;
constexpr float kGlowSeconds = 1.0f;
// Counted from the start of the glow: one second rising, one second at full strength, then one
// second fading.
constexpr float kGlowHoldSeconds = 2.0f;

// Returns 0 when no course is loaded, which callers treat as no tutorial.
uint32_t TutorialID() {
  return CStageCourseModel::courseData ? CStageCourseModel::courseData->TutorialID : 0;
}

// The nearest multiple of 90 with halves rounded away from zero. Angles read back from a rotation carry
// float noise (45 comes back as 44.99998), so they are first rounded to a thousandth of a degree.
float Snap90(float e) {
  e = std::round(e * 1000.0f) / 1000.0f;
  // The half takes the angle's sign because trunc cuts toward zero: 135 gives 1.5 + 0.5 = 2, so
  // 180, and -45 gives -0.5 - 0.5 = -1, so -90, while 44 gives 0.98 and falls to 0.
  const float sign = e >= 0.0f ? 1.0f : -1.0f;
  return 90.0f * std::trunc(e / 90.0f + 0.5f * sign);
}

}  // namespace

// A null block is accepted here and leaves the model without a record; LoadObject then reports the
// failure.
CTunnelEntity::CTunnelEntity(int32_t gameId, CBaseBlockEntity* block)
    : CGameObject(""), Model(gameId, block ? block->Model.Data : nullptr), BaseBlockEntity(block) {}

// The actor's pointer to this piece is cut first, then the subscriptions whose callbacks capture
// `this` are dropped.
CTunnelEntity::~CTunnelEntity() {
  ClearActor();
  m_Disposable.Dispose();
}

CNodeController* CTunnelEntity::NodeController() const {
  return CControllerContainer::Peek<CNodeController>();
}
CTunnelController* CTunnelEntity::PieceController() const {
  return CControllerContainer::Peek<CTunnelController>();
}

void CTunnelEntity::LoadObject() {
  const std::string loadName = eng::Str("Tunnel_", Model.GameID);
  eng::GameObject* block = BaseBlockEntity ? BaseBlockEntity->gameObject() : nullptr;
  if (!block) {
    eng::LogError("Not found " + loadName);
    // The base's completion only: CGameObject's would look for a template this piece does not load.
    BaseObject::LoadObjectCompleted(loadName, nullptr);  // NOLINT(bugprone-parent-virtual-call)
    return;
  }
  // The copy must be set before the completion runs, since that returns early without a game
  // object.
  SetGameObject(eng::Instantiate(*block));
  LoadObjectCompleted(loadName, nullptr);
}

void CTunnelEntity::LoadObjectCompleted(const std::string& interim, AssetPtr asset) {
  // A piece is a copy of its block, made in LoadObject; CGameObject's template step is skipped on purpose.
  BaseObject::LoadObjectCompleted(interim, std::move(asset));  // NOLINT(bugprone-parent-virtual-call)
  eng::GameObject* go = gameObject();
  if (!go) return;
  if (eng::GameObject* root = CMapController::Root.get())
    go->transform()->SetParent(root->transform(), false);
  go->SetActive(true);
  go->transform()->SetLocalRotation(
      eng::math::Euler(Model.Data ? Model.Data->vStartRotation : eng::Vec3(0.0f)));

  // Gathered before the trail is added below, so the list holds just what the block's copy brought
  // along.
  m_MeshRenders.clear();
  for (eng::Renderer* r : go->GetComponentsInChildren<eng::Renderer>(true)) m_MeshRenders.emplace_back(r);
  m_MeshColliders.clear();
  for (eng::MeshCollider* c : go->GetComponentsInChildren<eng::MeshCollider>(true))
    m_MeshColliders.emplace_back(c);

  auto* trail = go->AddComponent<eng::TrailRenderer>();
  trail->SetTime(0.2f);
  trail->SetStartWidth(0.0075f);
  trail->SetEndWidth(0.0015f);
  trail->SetSortingOrder(-1);
  auto trailMaterial = std::make_shared<eng::Material>("Sprites/Default");
  trailMaterial->SetName("PieceTrail");
  trail->SetSharedMaterial(trailMaterial);
  trail->SetColorGradient(eng::Gradient({{eng::Color{1, 1, 1, 1}, 0.0f},
                                         {eng::Color{0.9764706f, 0.4f, 0.10980392f, 1}, 0.5f},
                                         {eng::Color{1, 1, 1, 1}, 1.0f}},
                                        {{1.0f, 0.0f}, {1.0f, 1.0f}}));
  m_Trail = trail;

  // The actor keeps a plain pointer to this piece, so ClearActor has to reset it before the piece
  // goes away.
  go->AddComponent<CPieceActor>(this);
  go->SetName(eng::Str("Piece_", Model.GameID));

  // Both colour lists run parallel to m_MeshRenders by index; nullopt marks a renderer without a
  // material or without that property, and the look methods skip it.
  m_DefaultColor.assign(m_MeshRenders.size(), std::nullopt);
  m_EmissionColor.assign(m_MeshRenders.size(), std::nullopt);
  for (size_t i = 0; i < m_MeshRenders.size(); ++i) {
    const auto& shared = m_MeshRenders[i]->sharedMaterial();
    if (!shared) continue;
    if (shared->HasProperty("_Color")) m_DefaultColor[i] = shared->GetColor("_Color");
    if (shared->HasProperty("_EmissionColor")) m_EmissionColor[i] = shared->GetColor("_EmissionColor");
  }

  // Comes after the record's start rotation because it replaces it: in a tutorial the listed
  // pieces begin at a yaw of 90°.
  const uint32_t tutorial = TutorialID();
  const auto& turned = Constants::TUTORIAL_QUARTER_TURNED_PIECES;
  if (tutorial != 0 && std::find(turned.begin(), turned.end(), Model.GameID) != turned.end())
    go->transform()->SetLocalRotation(eng::math::Euler(0, 90, 0));
}

void CTunnelEntity::ClearActor() {
  if (eng::GameObject* go = gameObject())
    if (auto* actor = go->GetComponent<CPieceActor>()) actor->Entity = nullptr;
}

// Timers and tweens are stopped while their targets still exist: slides and snaps are keyed by the
// transform, glows by each renderer. ClearActor also needs the game object, so the base call comes
// last.
void CTunnelEntity::DestroyObject(eObjectDestroyType type) {
  m_Disposable.Clear();
  if (eng::GameObject* go = gameObject()) eng::tween::KillAll(go->transform());
  for (auto& r : m_MeshRenders)
    if (r) eng::tween::KillAll(r.get());
  ClearActor();
  // The copy's template is the block's object, owned by the tray: only the copy goes.
  CGameObject::DestroyObject(type == eObjectDestroyType::UnloadAll ? eObjectDestroyType::Normal : type);
}

// The first step locks the axis until FixRotate: (5, 3) locks Y, as does a tie, and from then on
// the other component of each step is ignored. The sound plays only when the lock is made, so once
// per turn.
void CTunnelEntity::Rotate(eng::Vec3 dir) {
  eng::GameObject* go = gameObject();
  if (!go) return;
  if (m_RotateStatus == ePeiceRotateStatus::None) {
    m_RotateStatus = std::fabs(dir.x) >= std::fabs(dir.y) ? ePeiceRotateStatus::Y : ePeiceRotateStatus::X;
    CBoardGate::PlaySound("SE_08");
  }
  // Applied on each step after the choice above, so a tutorial that allows one axis overrides
  // whatever the finger's direction picked.
  const uint32_t tutorial = TutorialID();
  if (tutorial == Constants::TUTORIAL_TURN_ONLY_Y) m_RotateStatus = ePeiceRotateStatus::Y;
  if (tutorial == Constants::TUTORIAL_TURN_ONLY_X) m_RotateStatus = ePeiceRotateStatus::X;
  eng::Transform* t = go->transform();
  if (m_RotateStatus == ePeiceRotateStatus::Y) {
    // Adding to the yaw is a turn about the board's vertical axis (yaw is applied last).
    t->SetLocalRotation(eng::math::AngleAxis(-dir.x * kRotateFactor, eng::math::kUp) * t->localRotation());
  } else {
    // The camera's right is replaced by the nearest axis of the board's root, so the piece tips
    // about a board axis from any viewing side. Ten pixels give 12°. Without a camera or root the
    // step is dropped but the lock stays.
    eng::Camera* cam = eng::Camera::main();
    eng::GameObject* root = CMapController::Root.get();
    if (!cam || !root) return;
    const eng::Vec3 axis = Utility::GetDirNearest(cam->transform()->right(), *root->transform());
    t->Rotate(axis * dir.y * kRotateFactor, eng::Space::World);
  }
}

// The lock is released even without a game object, so the next drag picks its axis afresh. The
// rotated event is raised at once for an immediate snap and after kSnapSeconds for an animated
// one.
void CTunnelEntity::FixRotate(bool isLerp) {
  eng::GameObject* go = gameObject();
  m_RotateStatus = ePeiceRotateStatus::None;
  if (!go) return;
  const eng::Vec3 e = go->transform()->localEulerAngles();
  const eng::Quat snapped = eng::math::Euler(Snap90(e.x), Snap90(e.y), Snap90(e.z));
  if (isLerp) {
    eng::tween::LocalRotate(go->transform(), snapped, kSnapSeconds);
    // Held in m_Disposable so that DestroyObject cancels it; otherwise the callback could run on a
    // destroyed piece.
    eng::rx::Timer(kSnapSeconds)
        .Subscribe(
            [this](const eng::Unit&) {
              if (auto* pc = PieceController()) pc->RaiseRotatedTunnel(this);
            },
            m_Disposable);
  } else {
    go->transform()->SetLocalRotation(snapped);
    if (auto* pc = PieceController()) pc->RaiseRotatedTunnel(this);
  }
}

// Using the distance as the duration gives a constant speed of one unit per second: 3 units take 3
// seconds. Without a game object `done` runs at once, so the caller's move still finishes.
void CTunnelEntity::SlideTo(eng::Vec3 target, std::function<void()> done) {
  eng::GameObject* go = gameObject();
  if (!go) {
    done();
    return;
  }
  const float distance = glm::length(target - go->transform()->position());
  eng::tween::Move(go->transform(), target, distance).SetEase(eng::Ease::Linear).OnComplete(std::move(done));
}

// NodeTarget is set before MoveBegin so it is already there when the controller is told. A move
// with no target entity still runs both begin and completion, keeping the two reports paired.
void CTunnelEntity::MoveToNode(CNodeModel* node) {
  NodeTarget = node;
  MoveBegin();
  CNodeController* nodes = NodeController();
  CNodeEntity* target = nodes ? nodes->GetEntity(node) : nullptr;
  if (!target || !gameObject()) {
    MoveCompleted();
    return;
  }
  SlideTo(target->Position(), [this, node] {
    // Whether the node is taken is decided on arrival, not at the start. The model keeps its old
    // node until the check passes, and MoveBack relies on that to find the way home.
    CTunnelController* pc = PieceController();
    if (pc && pc->HasTunnel(node)) {
      MoveBack();
    } else {
      Model.SetCurrentNode(node);
      MoveCompleted();
    }
  });
}

// IsMoving and NodeTarget stay set during the return; MoveCompleted clears them, at once if there
// is no home entity.
void CTunnelEntity::MoveBack() {
  CNodeController* nodes = NodeController();
  CNodeEntity* home = nodes ? nodes->GetEntity(Model.CurrentNode()) : nullptr;
  if (!home) {
    MoveCompleted();
    return;
  }
  SlideTo(home->Position(), [this] { MoveCompleted(); });
}

void CTunnelEntity::MoveBegin() {
  IsMoving = true;
  if (auto* pc = PieceController()) pc->OnBeginMovePiece(this);
}

// The state is cleared before the controller is told, so its handler sees a piece at rest. A move
// that was turned back ends here too, with the same sound.
void CTunnelEntity::MoveCompleted() {
  NodeTarget = nullptr;
  IsMoving = false;
  if (auto* pc = PieceController()) pc->OnEndMovePiece(this);
  CBoardGate::PlaySound("SE_09");
}

void CTunnelEntity::Selected() {
  SetEmission(kSelectedEmission);
  SetAlpha(1.0f);
  IsSelected = true;
}

// ShowTunnels runs while IsSelected is still true; the flag and the emission are reset after it.
void CTunnelEntity::DeSelected() {
  if (auto* pc = PieceController()) pc->ShowTunnels();
  IsSelected = false;
  SetEmission(1.0f);
}

// Starts from the remembered colour, so repeated calls don't add up. The value replaces the alpha
// rather than scaling it, and 1 means the original: a part remembered at 0.8 goes to 0.3 with
// SetAlpha(0.3) and back to 0.8 with SetAlpha(1).
void CTunnelEntity::SetAlpha(float alpha) {
  for (size_t i = 0; i < m_MeshRenders.size(); ++i) {
    eng::Renderer* r = m_MeshRenders[i].get();
    if (!r || !m_DefaultColor[i]) continue;
    eng::Material* m = r->material();
    eng::Color c = *m_DefaultColor[i];
    if (alpha != 1.0f) c.a = alpha;
    m->SetColor("_Color", c);
    if (r->gameObject()->name() == kBlendPart)
      Utility::SetupMaterialWithBlendMode(m, alpha != 1.0f ? kBlendTransparent : kBlendOpaque);
  }
}

// Scales red, green and blue from the remembered colour and leaves alpha as it was, so calls
// replace one another.
void CTunnelEntity::SetEmission(float power) {
  for (size_t i = 0; i < m_MeshRenders.size(); ++i) {
    eng::Renderer* r = m_MeshRenders[i].get();
    if (!r || !m_EmissionColor[i]) continue;
    const eng::Color k = *m_EmissionColor[i];
    r->material()->SetColor("_EmissionColor", eng::Color{k.r * power, k.g * power, k.b * power, k.a});
  }
}

void CTunnelEntity::GlowAndTransparent() {
  auto glowTo = [this](float power) {
    for (size_t i = 0; i < m_MeshRenders.size(); ++i) {
      eng::Renderer* r = m_MeshRenders[i].get();
      if (!r || !m_EmissionColor[i]) continue;
      eng::Material* m = r->material();
      const eng::Color k = *m_EmissionColor[i];
      eng::ObjectRef<eng::Renderer> ref(r);
      // Begins at the material's present emission, so the glow starts without a jump. The renderer
      // is passed as the key by which DestroyObject kills the tween.
      eng::tween::ColorTo([m] { return m->GetColor("_EmissionColor"); },
                          [m](eng::Color c) { m->SetColor("_EmissionColor", c); },
                          eng::Color{k.r * power, k.g * power, k.b * power, k.a}, kGlowSeconds, r, ref);
    }
  };
  glowTo(kSelectedEmission);
  eng::rx::Timer(kGlowHoldSeconds).Subscribe([glowTo](const eng::Unit&) { glowTo(1.0f); }, m_Disposable);
}

// Restores visibility and looks only; position, rotation and node are untouched.
void CTunnelEntity::Retry() {
  SetActive(true);
  SetEmission(1.0f);
  SetAlpha(1.0f);
}

void CTunnelEntity::ClearTrail() {
  if (eng::TrailRenderer* t = m_Trail.get()) t->Clear();
}

// Reads the live material, not the remembered colour, so it reflects the last SetAlpha.
float CTunnelEntity::CurrentAlpha() const {
  for (size_t i = 0; i < m_MeshRenders.size(); ++i)
    if (eng::Renderer* r = m_MeshRenders[i].get(); r && m_DefaultColor[i])
      return r->material()->GetColor("_Color").a;
  return 1.0f;
}

std::optional<eng::Color> CTunnelEntity::CurrentEmission() const {
  for (size_t i = 0; i < m_MeshRenders.size(); ++i)
    if (eng::Renderer* r = m_MeshRenders[i].get(); r && m_EmissionColor[i])
      return r->material()->GetColor("_EmissionColor");
  return std::nullopt;
}

eng::TrailRenderer* CTunnelEntity::Trail() const {
  return m_Trail.get();
}

}  // namespace mossgrove
