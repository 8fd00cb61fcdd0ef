#include "engine/ui/UiSystem.h"

#include <memory>

#include "engine/render/Graphics.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasDrawBuilder.h"
#include "engine/ui/UiTextMeshShaper.h"

namespace eng::ui {

// Fills the renderer's canvas slot and the labels' shaper slot, which Uninstall empties again; the
// canvas source appends to the given lists and keeps what is there.
void UiSystem::Install() {
  Graphics::SetCanvasSource([](std::vector<const UiDrawList*>& out) {
    const auto lists = CanvasDrawBuilder::BuildAll();
    out.insert(out.end(), lists.begin(), lists.end());
  });
  TextMesh::SetShaper(std::make_shared<UiTextMeshShaper>());
}

void UiSystem::Uninstall() {
  Graphics::SetCanvasSource(nullptr);
  TextMesh::SetShaper(nullptr);
}

}  // namespace eng::ui
