#pragma once
// UiTextMeshShaper lays out the scene's 3D text labels (eng::TextMesh) with the canvas's fonts, so a label
// over a piece and a screen text share one glyph atlas per font. UiSystem::Install puts one in place; the
// renderer's labels own it through TextMesh's shaper slot.
#include "engine/render/TextMesh.h"

namespace eng::ui {

class UiTextMeshShaper final : public TextMeshShaper {
 public:
  bool Shape(const TextMeshRequest& request, TextMeshShape& out) override;
  uint64_t generation() const override;
};

}  // namespace eng::ui
