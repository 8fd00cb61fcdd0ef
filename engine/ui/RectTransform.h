#pragma once
// RectTransform is the placement of a canvas element: a rectangle anchored to its parent's rectangle. The
// anchors (anchorMin, anchorMax, fractions of the parent's rectangle) give a reference area in the parent;
// the rectangle's size is sizeDelta plus the span between the anchors, and anchoredPosition places the
// pivot relative to the anchors' reference point. The ordinary local rotation and scale of Transform apply
// on top, so a rectangle can turn and punch-scale. Sibling order is draw order: later siblings draw above.
//
// anchoredPosition is what stays put when the parent's rectangle changes size or the element moves to
// another parent; the local position is kept in step with it. Setting the local position directly (a tween
// of localPosition, a style's hide position) moves anchoredPosition along. Every game object on a canvas has
// one as its Transform (GameObject::UseTransform<RectTransform>()); it is owned by its game object.
#include <array>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace eng::ui {

class RectTransform : public Copyable<RectTransform, Transform> {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  Vec2 anchorMin() const { return m_anchorMin; }
  Vec2 anchorMax() const { return m_anchorMax; }
  Vec2 pivot() const { return m_pivot; }
  /// The pivot's offset from the anchors' reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  Vec3 anchoredPosition3D() const;
  /// Size minus the anchor span: with equal anchors it is the size itself.
  Vec2 sizeDelta() const { return m_sizeDelta; }

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetAnchoredPosition3D(Vec3 v);
  void SetSizeDelta(Vec2 v);
  /// Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Stretches to fill the parent exactly (anchors 0..1, no offsets).
  void StretchToParent();

  /// The rectangle in local units, relative to the pivot (x, y is its lower-left corner). O(depth).
  Rect rect() const;
  Vec2 size() const;
  /// Corners in world space (screen pixels on a canvas): lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  /// Where a screen point lands on this rectangle's plane, in local units; false when the plane is seen
  /// edge-on (turned 90° about x or y).
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;

 protected:
  void OnPlacementChanged() override;

 private:
  /// The parent's rectangle (zero at the origin when the parent is not a RectTransform).
  Rect ParentRect() const;
  /// The anchors' reference point in the parent's local space, for this element's pivot.
  Vec2 AnchorReference(const Rect& parentRect) const;
  /// Writes the local position from anchoredPosition and the current parent.
  void ApplyPosition();
  /// This rectangle's size or pivot changed: children re-anchor.
  void NotifyChildren();
  void ParentRectChanged();

  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec2 m_anchoredPosition{0.0f};
  Vec2 m_sizeDelta{100.0f, 100.0f};
  // The local position this rectangle last wrote, and the parent it was anchored to then: a local position
  // that differs was set from outside; a parent that differs means the element moved.
  Vec3 m_syncedLocal{0.0f};
  ObjectId m_layoutParent;
  bool m_applying = false;
};

}  // namespace eng::ui
