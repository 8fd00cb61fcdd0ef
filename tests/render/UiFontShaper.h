#pragma once
// Lays out 3D text labels (eng::TextMesh) with the canvas's fonts: the TextMeshShaper engine/ui is meant
// to install at start. Kept here, header-only, until engine/ui carries it; the render tests and the
// frame benchmark install it themselves.
#include <memory>

#include "engine/render/TextMesh.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/TextLayout.h"

namespace mtest {

class UiFontShaper final : public eng::TextMeshShaper {
 public:
  bool Shape(const eng::TextMeshRequest& req, eng::TextMeshShape& out) override {
    auto& reg = eng::ui::FontRegistry::Instance();
    std::shared_ptr<eng::ui::Font> font = req.font.empty() ? nullptr : reg.Find(req.font);
    if (!font) font = reg.defaultFont();
    if (!font) return false;
    // First pass finds the widest line; the second aligns the lines within it.
    eng::ui::TextLayoutSettings s;
    s.pixelSize = req.fontSize;
    s.wrap = false;
    s.truncate = false;
    s.lineSpacing = req.lineSpacing;
    constexpr float kTall = 1e5f;
    s.rect = eng::Rect{0, -kTall, kTall, kTall};
    eng::ui::TextLayout layout;
    layout.Build(*font, req.text, s);
    const float width = layout.width();
    s.rect = eng::Rect{0, -kTall, width, kTall};
    s.alignment = req.alignment == eng::TextMeshAlignment::Left     ? eng::ui::TextAnchor::UpperLeft
                  : req.alignment == eng::TextMeshAlignment::Center ? eng::ui::TextAnchor::UpperCenter
                                                                     : eng::ui::TextAnchor::UpperRight;
    layout.Build(*font, req.text, s);
    out.size = eng::Vec2(width, layout.height());
    for (const auto& pg : layout.glyphs()) {
      const auto& g = pg.glyph;
      const std::shared_ptr<eng::Texture>& atlas = pg.font->atlas();
      int index = -1;
      for (size_t i = 0; i < out.atlases.size(); ++i)
        if (out.atlases[i] == atlas) index = static_cast<int>(i);
      if (index < 0) {
        index = static_cast<int>(out.atlases.size());
        out.atlases.push_back(atlas);
      }
      const float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
      eng::TextMeshShape::Quad q;
      q.p0 = pg.origin + eng::Vec2(g.left, g.top - g.height);
      q.p1 = q.p0 + eng::Vec2(g.width, g.height);
      q.uv0 = eng::Vec2(g.atlasX / aw, 1.0f - (g.atlasY + g.height) / ah);
      q.uv1 = eng::Vec2((g.atlasX + g.width) / aw, 1.0f - g.atlasY / ah);
      q.atlas = index;
      out.quads.push_back(q);
    }
    return true;
  }
  uint64_t generation() const override {
    auto& reg = eng::ui::FontRegistry::Instance();
    uint64_t sum = 0;
    for (const std::string& n : reg.names())
      if (auto f = reg.Find(n)) {
        sum += f->atlasGeneration();
        for (auto& fb : f->fallbacks()) sum += fb->atlasGeneration();
      }
    return sum;
  }
};

}  // namespace mtest
