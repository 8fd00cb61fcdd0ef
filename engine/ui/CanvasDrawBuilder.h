#pragma once
// CanvasDrawBuilder turns a canvas's tree into the draw list the renderer draws: every active, enabled
// graphic in tree order (later siblings above earlier ones), in screen pixels, with the alpha of the groups
// above it multiplied in. Mask holes of the canvas are cut into the stencil just before the first masked
// graphic, which then draws only outside them. The frame's render stage calls BuildAll and hands the lists
// to the renderer; nothing here keeps state between frames beyond each canvas's own list.
#include <vector>

#include "engine/render/UiDrawList.h"

namespace eng::ui {

class Canvas;

class CanvasDrawBuilder {
 public:
  /// Rebuilds one root canvas's draw list (canvas.drawList()) for the current screen.
  static void Build(Canvas& canvas);
  /// Refreshes and rebuilds every active root canvas and returns their lists in drawing order. The
  /// pointers stay valid until the canvases change or go; hand them to the renderer for this frame only.
  static std::vector<const UiDrawList*> BuildAll();
};

}  // namespace eng::ui
