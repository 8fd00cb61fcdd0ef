/*
 * Keeps the local position, rotation and scale as the stored truth and derives the world matrix
 * and rotation when something reads them. Each placement setter ends in Invalidate, which marks
 * the subtree dirty; a world read goes through Recompute, which brings the ancestors up to date
 * first. A clean transform therefore has clean ancestors, and Invalidate may stop at a dirty one.
 * World setters convert into the parent's space and then call the local ones. The hierarchy calls
 * move owning pointers between the child lists of game objects and the root lists of scenes.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {
// One counter serves all transforms. It is raised before use, so the first change gives 2, above
// the 1 a transform starts with.
uint64_t g_stamp = 1;
}

// Copies the local placement alone; the cached matrix, dirty flag and stamp start afresh, so the
// copy computes its world placement under its own parent.
Transform::Transform(const Transform& other)
    : Copyable<Transform>(other),
      m_localPosition(other.m_localPosition),
      m_localRotation(other.m_localRotation),
      m_localScale(other.m_localScale) {}

Transform* Component::transform() const {
  return m_gameObject ? m_gameObject->transform() : nullptr;
}

void Transform::Invalidate() {
  // The stamp and the hook come before the early return, so a second change to an already dirty
  // transform still shows here.
  m_changeStamp = ++g_stamp;
  OnPlacementChanged();
  if (m_dirty) return;  // a dirty transform's descendants are dirty already
  m_dirty = true;
  if (!gameObject()) return;
  for (auto& child : gameObject()->children()) child->transform()->Invalidate();
}

void Transform::Recompute() const {
  if (!m_dirty) return;
  // Applied right to left: scale, rotation, translation. With an unrotated parent at x = 5 scaled
  // by 2, a local x of 1 lands at 5 + 2 * 1 = 7.
  Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
               glm::scale(Mat4(1.0f), m_localScale);
  if (Transform* p = parent()) {
    p->Recompute();
    m_localToWorld = p->m_localToWorld * local;
    // The rotation is composed apart from the matrix, whose columns also carry scale.
    m_worldRotation = glm::normalize(p->m_worldRotation * m_localRotation);
  } else {
    m_localToWorld = local;
    m_worldRotation = m_localRotation;
  }
  m_dirty = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  Recompute();
  return m_localToWorld;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  Recompute();
  return Vec3(m_localToWorld[3]);
}

void Transform::SetPosition(Vec3 p) {
  if (Transform* par = parent()) {
    SetLocalPosition(Vec3(par->worldToLocalMatrix() * Vec4(p, 1.0f)));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetLocalPosition(Vec3 p) {
  m_localPosition = p;
  Invalidate();
}

Quat Transform::rotation() const {
  Recompute();
  return m_worldRotation;
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  if (Transform* par = parent()) {
    SetLocalRotation(glm::normalize(glm::inverse(par->rotation()) * q));
  } else {
    SetLocalRotation(q);
  }
}

void Transform::SetLocalRotation(Quat q) {
  m_localRotation = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(Vec3 s) {
  m_localScale = s;
  Invalidate();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = m_localScale;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->m_localScale;
  return s;
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetRotation(q);
  SetPosition(p);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
// A w of 0 drops the matrix's translation, while rotation and scale still apply.
Vec3 Transform::TransformVector(Vec3 v) const {
  return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformVector(Vec3 v) const {
  return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f));
}

void Transform::Translate(Vec3 v, Space space) {
  // TransformDirection only rotates, so a Self step keeps its length under a scaled object.
  SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(Vec3 e, Space space) {
  Quat q = math::Euler(e);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    SetLocalRotation(m_localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(m_localRotation * math::AngleAxis(degrees, axis));
  } else {
    SetRotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  Vec3 p = position();
  // A half turn about y through (1,0,0) with p = (2,0,0) flips the offset (1,0,0) to (-1,0,0), so
  // the object lands at the origin.
  SetPositionAndRotation(point + q * (p - point), q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // At the target there is no direction to face, so the rotation stays as it was.
  if (glm::length(d) < 1e-9f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->m_parent ? go->m_parent->transform() : nullptr;
}

// Counts a transform as its own child, which lets SetParent refuse both itself and a descendant
// with one test.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!go) return;
  // A null parent counts as no change only for a root already in a scene; a detached root goes on
  // to the warning below.
  if (newParent == parent() && (newParent || go->m_scene)) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // World values are read while the old ancestors are still in place; after the move they would
  // come from the new chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasLive = go->IsLive();

  if (!go->m_parent && !go->m_scene) {
    // A detached root belongs to whoever made it; it joins a tree only through AdoptChild.
    LogWarning(Str("SetParent: ", go->name(), " is a detached root; its owner must hand it over"));
    return;
  }
  std::unique_ptr<GameObject> owned = go->Detach();
  Scene* targetScene = nullptr;
  if (newParent) {
    GameObject* pgo = newParent->gameObject();
    go->m_parent = pgo;
    pgo->m_children.push_back(std::move(owned));
  } else {
    // A child leaving its parent becomes a root of its old scene (a detached tree stays detached).
    targetScene = go->m_scene;
    go->m_scene = nullptr;
    if (targetScene) {
      targetScene->m_roots.push_back(std::move(owned));
      go->m_scene = targetScene;
    } else {
      // No scene to hold it: it joins the active scene, like a new object.
      Scene& s = World::ActiveScene();
      s.m_roots.push_back(std::move(owned));
      go->m_scene = &s;
    }
  }
  m_dirty = false;  // force a full invalidation below
  Invalidate();
  if (worldPositionStays) {
    Transform* p = parent();
    Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
    // Divides the old world scale by the new parent's: 2 under a parent of 4 gives 0.5. Where the
    // parent's is 0, the world value is used undivided.
    Vec3 s(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    m_localScale = s;
    SetPositionAndRotation(wp, wr);
  }
  bool nowLive = go->IsLive();
  // Compares before and after, so a move between two live parents sends no notice.
  if (wasLive != nowLive) go->NotifyLiveChange(nowLive);
}

int Transform::childCount() const {
  return gameObject() ? static_cast<int>(gameObject()->children().size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  if (!gameObject() || index < 0 || index >= childCount()) return nullptr;
  return gameObject()->children()[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/Body//Eyes" works like "Body/Eyes".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (auto& ch : cur->gameObject()->children())
      if (ch->name() == part) {
        next = ch->transform();
        break;
      }
    cur = next;
  }
  // A path without names leaves cur at the start, which counts as not found.
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  if (!go) return 0;
  if (!go->m_parent && !go->m_scene) return 0;
  const auto& list = go->m_parent ? go->m_parent->m_children : go->m_scene->m_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (!go || (!go->m_parent && !go->m_scene)) return;
  auto& list = go->m_parent ? go->m_parent->m_children : go->m_scene->m_roots;
  int cur = GetSiblingIndex();
  int n = static_cast<int>(list.size());
  index = std::clamp(index, 0, n - 1);
  if (cur == index) return;
  // The index refers to the list after removal: moving A to 2 in [A, B, C] leaves [B, C], then
  // gives [B, C, A].
  auto owned = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
  // The clamp in SetSiblingIndex turns this large number into the last place.
  SetSiblingIndex(1 << 30);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

}  // namespace eng
