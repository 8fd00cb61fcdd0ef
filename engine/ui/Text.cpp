/*
 * Turns a string and its settings into textured glyph quads. The setters only store values;
 * layout() gathers everything the result depends on into a key and lays out again when that key
 * differs from the last one. Populate draws from that cached layout, while the preferred sizes
 * build a throwaway layout on each call. Glyphs are rasterised at font size times canvas scale,
 * and positions are converted back to canvas units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {
// Has to add up the same fonts as TextLayout::Build does, since Layout compares the two sums.
uint64_t GenerationOf(Font* f) {
  if (!f) return 0;
  uint64_t g = f->atlasGeneration();
  for (auto& fb : f->fallbacks()) g += fb->atlasGeneration();
  return g;
}
}  // namespace

Text::Text() {
  SetColor(Color{0.196f, 0.196f, 0.196f, 1.0f});
  // A label should not swallow taps meant for what lies under it; a text that must take them says so.
  SetRaycastTarget(false);
}

// The cached layout and its key are left out, so a copy lays itself out on first use.
Text::Text(const Text& other)
    : Copyable<Text, Graphic>(other),
      m_text(other.m_text),
      m_font(other.m_font),
      m_fontSize(other.m_fontSize),
      m_lineSpacing(other.m_lineSpacing),
      m_alignment(other.m_alignment),
      m_horizontal(other.m_horizontal),
      m_vertical(other.m_vertical),
      m_bestFit(other.m_bestFit),
      m_minSize(other.m_minSize),
      m_maxSize(other.m_maxSize) {}

bool Text::SetFontByName(std::string_view name) {
  auto f = FontRegistry::Instance().Find(name);
  if (!f) {
    LogWarning(Str("Not found font ", name));
    return false;
  }
  m_font = std::move(f);
  return true;
}

void Text::SetFontSize(int size) {
  m_fontSize = std::clamp(size, 1, Font::kMaxPixelSize);
}

Font* Text::activeFont() const {
  if (m_font) return m_font.get();
  return FontRegistry::Instance().defaultFont().get();
}

// The result is always positive, because callers divide by it.
float Text::CanvasScale() const {
  Canvas* c = canvas();
  if (!c) return 1.0f;
  c = c->rootCanvas();
  const float s = c->scaleFactor();
  return s > 0 ? s : 1.0f;
}

// Size 20 at scale 1.5 is rasterised at 30 pixels, each 1/1.5 of a canvas unit.
void Text::Layout(TextLayout& out, const Key& key, int size, bool wrap) const {
  TextLayoutSettings s;
  s.pixelSize = std::max(1, static_cast<int>(std::lround(size * key.scale)));
  s.unitsPerPixel = 1.0f / key.scale;
  s.rect = key.rect;
  s.alignment = key.alignment;
  s.wrap = wrap;
  s.truncate = key.truncate;
  s.lineSpacing = key.lineSpacing;
  Font* f = key.font;
  out.Build(*f, key.text, s);
  // A glyph atlas that filled up and started over while laying out voids the first glyphs: once more.
  if (out.fontGeneration() != GenerationOf(f)) out.Build(*f, key.text, s);
}

const TextLayout& Text::layout() const {
  Font* f = activeFont();
  Key key;
  key.text = m_text;
  key.font = f;
  // Read before laying out: if the atlas starts over during the layout, the next call sees another
  // generation and lays out again.
  key.generation = GenerationOf(f);
  key.fontSize = m_fontSize;
  key.minSize = m_minSize;
  key.maxSize = m_maxSize;
  key.bestFit = m_bestFit;
  key.wrap = m_horizontal == HorizontalWrapMode::Wrap;
  key.truncate = m_vertical == VerticalWrapMode::Truncate;
  key.lineSpacing = m_lineSpacing;
  key.scale = CanvasScale();
  if (auto* rt = rectTransform()) key.rect = rt->rect();
  key.alignment = m_alignment;
  // With no font an empty layout is cached too; it is replaced once a font turns up, as the font
  // is part of the key.
  if (m_hasLayout && key == m_key) return m_layout;

  m_key = key;
  m_hasLayout = true;
  if (!f) {
    m_layout = TextLayout();
    m_usedSize = m_fontSize;
    return m_layout;
  }
  int size = m_fontSize;
  if (m_bestFit) {
    // Largest size that fits: every line inside the height, and inside the width when not wrapping.
    const int hi = std::max(m_minSize, m_maxSize), lo = std::min(m_minSize, m_maxSize);
    // Stays at the smaller bound when no size fits. Sorting the bounds lets them be given in
    // either order.
    size = lo;
    for (int s = hi; s >= lo; --s) {
      TextLayout probe;
      Key k = key;
      // Truncation is forced on so that dropped lines show up as truncated(), even if the text
      // itself may overflow. The height is still checked, because a single line is kept however
      // tall it is.
      k.truncate = true;
      Layout(probe, k, s, key.wrap);
      if (!probe.truncated() && probe.height() <= key.rect.height + 0.5f &&
          (key.wrap || probe.width() <= key.rect.width + 0.5f)) {
        size = s;
        break;
      }
    }
  }
  m_usedSize = size;
  Layout(m_layout, key, size, key.wrap);
  return m_layout;
}

int Text::usedFontSize() const {
  // Called for its side effect: m_usedSize is only brought up to date there.
  layout();
  return m_usedSize;
}

// Measures at fontSize even when best fit is on, in a rectangle too large to matter.
float Text::preferredWidth() const {
  Font* f = activeFont();
  if (!f) return 0;
  Key key;
  key.text = m_text;
  key.font = f;
  key.lineSpacing = m_lineSpacing;
  key.scale = CanvasScale();
  key.truncate = false;
  key.rect = Rect{0, 0, 1e6f, 1e6f};
  TextLayout probe;
  Layout(probe, key, m_fontSize, false);
  return probe.width();
}

float Text::preferredHeight() const {
  Font* f = activeFont();
  if (!f) return 0;
  Key key;
  key.text = m_text;
  key.font = f;
  key.lineSpacing = m_lineSpacing;
  key.scale = CanvasScale();
  key.truncate = false;
  // Only the width is taken from the rectangle; the huge height keeps it from limiting the block.
  if (auto* rt = rectTransform()) key.rect = Rect{0, 0, rt->rect().width, 1e6f};
  TextLayout probe;
  Layout(probe, key, m_fontSize, m_horizontal == HorizontalWrapMode::Wrap);
  return probe.height();
}

// Names the main font's atlas only; Populate switches texture for glyphs that come from a
// fallback.
const Texture* Text::mainTexture() const {
  Font* f = activeFont();
  return f ? f->atlas().get() : nullptr;
}

void Text::Populate(UiMeshBuilder& out) const {
  const TextLayout& lay = layout();
  if (lay.glyphs().empty()) return;
  const Color c = effectiveColor();
  // m_key is current only after the layout() call above.
  const float upp = 1.0f / m_key.scale;
  // Text at its natural scale lands with one raster pixel on one screen pixel: snap each glyph's corner to
  // the pixel grid there. Scaled or turned text (a punch, a tilt) goes through the transform.
  const Mat4& m = out.localToWorld();
  // At canvas scale 1.5 the matrix has 1.5 pixels per unit and upp is 1/1.5, so the product is 1
  // and glyphs snap.
  const bool snap = out.isAxisAligned() && std::fabs(m[0][0] * upp - 1.0f) < 1e-3f &&
                    std::fabs(m[1][1] * upp - 1.0f) < 1e-3f;
  for (const auto& pg : lay.glyphs()) {
    const Font::Glyph& g = pg.glyph;
    const Texture& atlas = *pg.font->atlas();
    const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
    // Atlas rows count down from the top while v counts up, hence the flip: in an atlas 512 high,
    // a glyph 16 high at row 0 spans v 0.96875 to 1.
    const Vec2 uv0(g.atlasX / aw, 1.0f - (g.atlasY + g.height) / ah);
    const Vec2 uv1((g.atlasX + g.width) / aw, 1.0f - g.atlasY / ah);
    out.SetTexture(&atlas);
    if (snap) {
      const Vec2 pen = out.ToScreen(pg.origin);
      // The bitmap's lower left corner: top is measured up from the baseline, so the height is
      // taken off it.
      const Vec2 p0(std::round(pen.x) + g.left, std::round(pen.y) + g.top - g.height);
      out.AddScreenQuad(p0, p0 + Vec2(g.width, g.height), uv0, uv1, c);
    } else {
      const Vec2 p0 = pg.origin + Vec2(g.left, g.top - g.height) * upp;
      out.AddQuad(p0, p0 + Vec2(g.width, g.height) * upp, uv0, uv1, c);
    }
  }
}

}  // namespace eng::ui
