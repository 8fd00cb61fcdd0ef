#pragma once
// Canvas is the root of a screen-space user interface. Its RectTransform covers the whole window: the
// layout is made for a reference resolution (1080 × 1920, portrait) and scaled to the window by one factor
// that matches the width, the height or a blend of both (matchWidthOrHeight 0 = width, 1 = height, in
// between a logarithmic blend), so a layout keeps its proportions on any phone. Its world space is screen
// pixels with the origin at the bottom left. Canvases draw after every camera, in ascending sortingOrder,
// each from its own draw list built by CanvasDrawBuilder. Canvases are components (owned by their game
// object); all of them are reachable through All() for the event system and the frame's UI drawing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace eng::ui {

class RectTransform;

class Canvas : public Copyable<Canvas, Component> {
 public:
  Canvas();
  Canvas(const Canvas& other);
  ~Canvas() override;

  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  Vec2 referenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return m_match; }
  void SetMatchWidthOrHeight(float m);

  /// Screen pixels per canvas unit, as of the last Refresh.
  float scaleFactor() const { return m_scaleFactor; }
  /// The factor for a screen size: 2^lerp(log2(w/refW), log2(h/refH), match).
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);

  /// Fits the canvas's rectangle to the current screen size (Screen). Cheap when nothing changed; the
  /// event system and the draw-list build call it, and code that reads the layout right after the window
  /// changed may call it too. Gives the object a RectTransform if it has none yet.
  void Refresh();
  RectTransform* rectTransform() const;

  /// True when no canvas is above this one: it draws and fits to the screen itself. A canvas inside
  /// another is just part of the outer one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  /// Whether a screen point lies on an active hole graphic of this canvas (MaskRole::Hole).
  bool IsInsideMaskHole(Vec2 screenPoint) const;

  /// The draw list of the last build (CanvasDrawBuilder fills it).
  UiDrawList& drawList() { return m_drawList; }
  const UiDrawList& drawList() const { return m_drawList; }

  /// Every canvas that exists, in creation order.
  static const std::vector<Canvas*>& All();
  /// The root canvases that are active in a scene, in drawing order (ascending sortingOrder, then
  /// creation order), each refreshed to the screen.
  static std::vector<Canvas*> ActiveRootCanvases();

 private:
  int m_sortingOrder = 0;
  Vec2 m_referenceResolution{1080.0f, 1920.0f};
  float m_match = 0.5f;
  float m_scaleFactor = 1.0f;
  UiDrawList m_drawList;
};

}  // namespace eng::ui
