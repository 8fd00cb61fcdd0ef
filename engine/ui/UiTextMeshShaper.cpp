#include "engine/ui/UiTextMeshShaper.h"

#include "engine/ui/FontRegistry.h"
#include "engine/ui/TextLayout.h"

namespace eng::ui {

bool UiTextMeshShaper::Shape(const TextMeshRequest& req, TextMeshShape& out) {
  auto& reg = FontRegistry::Instance();
  std::shared_ptr<Font> font = req.font.empty() ? nullptr : reg.Find(req.font);
  if (!font) font = reg.defaultFont();
  if (!font) return false;
  // A label has no box: the first pass finds the widest line, the second aligns the lines within it, with
  // the block's top-left corner at the origin.
  TextLayoutSettings s;
  s.pixelSize = req.fontSize;
  s.wrap = false;
  s.truncate = false;
  s.lineSpacing = req.lineSpacing;
  constexpr float kTall = 1e5f;
  s.rect = Rect{0, -kTall, kTall, kTall};
  TextLayout layout;
  layout.Build(*font, req.text, s);
  const float width = layout.width();
  s.rect = Rect{0, -kTall, width, kTall};
  s.alignment = req.alignment == TextMeshAlignment::Left     ? TextAnchor::UpperLeft
                : req.alignment == TextMeshAlignment::Center ? TextAnchor::UpperCenter
                                                             : TextAnchor::UpperRight;
  layout.Build(*font, req.text, s);
  out.size = Vec2(width, layout.height());
  for (const auto& pg : layout.glyphs()) {
    const Font::Glyph& g = pg.glyph;
    const std::shared_ptr<Texture>& atlas = pg.font->atlas();
    int index = -1;
    for (size_t i = 0; i < out.atlases.size(); ++i)
      if (out.atlases[i] == atlas) index = static_cast<int>(i);
    if (index < 0) {
      index = static_cast<int>(out.atlases.size());
      out.atlases.push_back(atlas);
    }
    const float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
    TextMeshShape::Quad q;
    q.p0 = pg.origin + Vec2(g.left, g.top - g.height);
    q.p1 = q.p0 + Vec2(g.width, g.height);
    q.uv0 = Vec2(g.atlasX / aw, 1.0f - (g.atlasY + g.height) / ah);
    q.uv1 = Vec2((g.atlasX + g.width) / aw, 1.0f - g.atlasY / ah);
    q.atlas = index;
    out.quads.push_back(q);
  }
  return true;
}

uint64_t UiTextMeshShaper::generation() const {
  auto& reg = FontRegistry::Instance();
  uint64_t sum = 0;
  // A font not loaded yet has drawn no glyph: only the loaded ones can have changed their atlases.
  for (const std::shared_ptr<Font>& f : reg.loaded()) {
    sum += f->atlasGeneration();
    for (auto& fb : f->fallbacks()) sum += fb->atlasGeneration();
  }
  return sum;
}

}  // namespace eng::ui
