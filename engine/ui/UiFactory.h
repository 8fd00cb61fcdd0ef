#pragma once
// UiFactory makes canvas objects in code: a canvas root, and elements with a RectTransform on the "UI"
// layer placed by anchors, position and size. The UI tree reader builds panels from data the same way;
// code-made elements (a tray item's placeholder, tests, the render-test scenes) use these directly.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas;
class RectTransform;

class UiFactory {
 public:
  /// A root canvas object in the active scene, fitted to the screen at once.
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
  /// An element under `parent` (a canvas or another element): anchors, anchored position and size.
  static GameObject* CreateElement(const std::string& name, Transform* parent, Vec2 anchorMin = Vec2(0.5f),
                                   Vec2 anchorMax = Vec2(0.5f), Vec2 anchoredPosition = Vec2(0.0f),
                                   Vec2 sizeDelta = Vec2(100.0f));
  /// The same, stretched over the whole parent.
  static GameObject* CreateStretched(const std::string& name, Transform* parent);
  /// The "UI" layer's number (5 unless the game renamed it).
  static int UiLayer();
};

}  // namespace eng::ui
