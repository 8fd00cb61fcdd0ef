/*
 * Keeps two descriptions of an element's place in step: the anchored one (anchors, pivot,
 * anchoredPosition, sizeDelta) and the local position that Transform uses. Setters store their
 * values, and where the pivot's place depends on them ApplyPosition recomputes the local position;
 * writes from elsewhere come back through OnPlacementChanged, which tells them apart by
 * m_applying, m_syncedLocal and m_layoutParent. Sizes are not cached: rect() climbs the parents on
 * each call. Changes that alter the rectangle travel down through NotifyChildren and
 * ParentRectChanged.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace eng::ui {
namespace {
// Only the parent's id is remembered, so comparing never touches the old parent; no parent gives
// the empty id.
ObjectId IdOf(const Transform* t) {
  return t ? t->id() : ObjectId{};
}
}  // namespace

// m_syncedLocal takes the copied local position, so the copy does not look as if someone had moved
// it. m_layoutParent stays empty, so the first placement change under a parent re-anchors it
// there.
RectTransform::RectTransform(const RectTransform& other)
    : Copyable<RectTransform, Transform>(other),
      m_anchorMin(other.m_anchorMin),
      m_anchorMax(other.m_anchorMax),
      m_pivot(other.m_pivot),
      m_anchoredPosition(other.m_anchoredPosition),
      m_sizeDelta(other.m_sizeDelta),
      m_syncedLocal(other.localPosition()) {}

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return Rect{};
}

// The pivot picks a point between the anchors. With anchors 0 and 1, pivot 0.25 and a parent
// running from x = -100 with width 200, a.x is 0.25 and the reference is -50.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  const Vec2 a = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
  return Vec2(pr.x + pr.width * a.x, pr.y + pr.height * a.y);
}

// Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give a width of 180.
Vec2 RectTransform::size() const {
  const Rect pr = ParentRect();
  return m_sizeDelta + (m_anchorMax - m_anchorMin) * Vec2(pr.width, pr.height);
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return Rect{-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchoredPosition() const {
  return m_anchoredPosition;
}

Vec3 RectTransform::anchoredPosition3D() const {
  return Vec3(m_anchoredPosition, localPosition().z);
}

// Parent and synced position are recorded before the early return and before the write, so a later
// OnPlacementChanged compares against current values even if nothing moved. m_applying stops the
// hook from treating this write as an outside one.
void RectTransform::ApplyPosition() {
  const Vec2 ref = AnchorReference(ParentRect());
  const Vec3 local(ref + m_anchoredPosition, localPosition().z);
  m_layoutParent = IdOf(parent());
  m_syncedLocal = local;
  if (local == localPosition()) return;
  m_applying = true;
  SetLocalPosition(local);
  m_applying = false;
}

// The position is tested before the parent: if both changed, the directly set position wins and
// anchoredPosition is recomputed from it.
void RectTransform::OnPlacementChanged() {
  if (m_applying || !gameObject()) return;
  const Transform* p = parent();
  const Vec3 local = localPosition();
  if (local != m_syncedLocal) {
    // Someone placed the element directly: anchoredPosition follows, relative to the current parent.
    m_layoutParent = IdOf(p);
    m_syncedLocal = local;
    m_anchoredPosition = Vec2(local) - AnchorReference(ParentRect());
    return;
  }
  if (IdOf(p) != m_layoutParent) {
    // Moved to another parent with its local placement kept: it re-anchors in the new parent's rectangle,
    // and so does everything below it that stretches with it.
    ApplyPosition();
    NotifyChildren();
  }
}

// A child whose transform is not a RectTransform ends the walk on its branch.
void RectTransform::NotifyChildren() {
  GameObject* go = gameObject();
  if (!go) return;
  for (auto& child : go->children())
    if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->ParentRectChanged();
}

void RectTransform::ParentRectChanged() {
  ApplyPosition();
  // Only a rectangle that stretches with its parent changes size; the others keep their children in place.
  if (m_anchorMin != m_anchorMax) NotifyChildren();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  SetAnchors(v, m_anchorMax);
}
void RectTransform::SetAnchorMax(Vec2 v) {
  SetAnchors(m_anchorMin, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == m_anchorMin && max == m_anchorMax) return;
  m_anchorMin = min;
  m_anchorMax = max;
  ApplyPosition();
  NotifyChildren();
}

// rect() is measured from the pivot, so children must re-anchor: at width 100, moving the pivot
// from 0.5 to 0 shifts the left edge from -50 to 0.
void RectTransform::SetPivot(Vec2 v) {
  if (v == m_pivot) return;
  m_pivot = v;
  ApplyPosition();
  NotifyChildren();
}

// Children need no notice, as this rectangle is unchanged in its own local space.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  m_anchoredPosition = v;
  ApplyPosition();
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  m_anchoredPosition = Vec2(v);
  Vec3 local = localPosition();
  // z goes first because ApplyPosition carries over whatever z the local position has.
  if (local.z != v.z) {
    local.z = v.z;
    m_syncedLocal.z = v.z;
    m_applying = true;
    SetLocalPosition(local);
    m_applying = false;
  }
  ApplyPosition();
}

// Size plays no part in the local position, so the pivot stays put and the rectangle grows or
// shrinks around it; only children re-anchor.
void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == m_sizeDelta) return;
  m_sizeDelta = v;
  NotifyChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Rect pr = ParentRect();
  const float parentSize = i == 0 ? pr.width : pr.height;
  Vec2 d = m_sizeDelta;
  // Inverts size(): for 150 across a parent of 200 with anchors 0 and 1, sizeDelta becomes -50.
  d[i] = s - (m_anchorMax[i] - m_anchorMin[i]) * parentSize;
  SetSizeDelta(d);
}

void RectTransform::StretchToParent() {
  m_anchorMin = Vec2(0.0f);
  m_anchorMax = Vec2(1.0f);
  m_sizeDelta = Vec2(0.0f);
  m_anchoredPosition = Vec2(0.0f);
  ApplyPosition();
  NotifyChildren();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Mat4& m = localToWorldMatrix();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

bool RectTransform::ScreenPointToLocal(Vec2 sp, Vec2& local) const {
  // The canvas's world space is screen pixels looking along +z: intersect the line through the point
  // with the element's plane, then take the hit into local space.
  const Mat4& m = localToWorldMatrix();
  // Most elements are neither turned nor sheared: their x and y map straight onto the screen's.
  if (m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[0][0] != 0 && m[1][1] != 0) {
    // Undoes translation and scale per axis: with m[3][0] = 300 and m[0][0] = 2, screen x 340
    // becomes local 20.
    local = Vec2((sp.x - m[3][0]) / m[0][0], (sp.y - m[3][1]) / m[1][1]);
    return std::isfinite(local.x) && std::isfinite(local.y);
  }
  const Vec3 origin(m[3]);
  const Vec3 normal = glm::cross(Vec3(m[0]), Vec3(m[1]));
  // The limit is relative to the normal's length, so small scales are not mistaken for edge-on
  // planes. The 1e-12 floor makes a zero normal (an axis scaled to nothing) fail here instead of
  // dividing by zero below.
  if (std::fabs(normal.z) < 1e-6f * std::max(1e-12f, glm::length(normal))) return false;
  const float z = origin.z - ((sp.x - origin.x) * normal.x + (sp.y - origin.y) * normal.y) / normal.z;
  const Vec3 p = InverseTransformPoint(Vec3(sp, z));
  local = Vec2(p);
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vec2 sp) const {
  Vec2 local;
  if (!ScreenPointToLocal(sp, local)) return false;
  const Rect r = rect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace eng::ui
