#pragma once
// UiSystem connects the canvas module to the rest of the engine at start: the renderer draws the
// canvases' lists after its cameras (each frame's lists built just before they are drawn), and the
// scene's 3D text labels take their glyphs from the canvas fonts. The program calls Install once after
// the renderer started; Uninstall before it shuts the renderer down. The event system is wired by the
// program itself (EventSystem::AttachToInput, ProcessInput in the input stage).
namespace eng::ui {

class UiSystem {
 public:
  static void Install();
  static void Uninstall();
};

}  // namespace eng::ui
