/*
 * Renders characters into one shared atlas and remembers where each went. GetGlyph looks in a
 * cache first; on a miss FreeType draws the glyph, Place finds room for it and its coverage is
 * copied there. Place packs glyphs in rows (shelves) and calls Grow until the atlas is at its
 * largest, after which GetGlyph calls StartOver. Grow and StartOver both raise m_generation, which
 * tells holders of texture coordinates to fetch them again. Metrics and GetGlyph share the face's
 * one current size and must go through SetSize before reading it.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace eng::ui {
namespace {
constexpr int kFirstAtlasSize = 256;
constexpr int kPadding = 1;  // empty texels around each glyph, so bilinear sampling never bleeds

// A failed start is remembered too: the static keeps null, so every later Load fails without
// trying again.
FT_Library Library() {
  // One library for the process, never released: faces may be dropped as late as static destruction.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      LogError("font: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// FreeType gives these positions in 1/64 pixel: 832 becomes 13.0.
float Px(FT_Pos v) {
  return static_cast<float>(v) / 64.0f;
}

// One row of the atlas: `y` is its top, `height` is fixed by the glyph that opened it, and `x` is
// where the next glyph goes.
struct Shelf {
  int y = 0, height = 0, x = 0;
};
}  // namespace

struct Font::Impl {
  SharedBytes bytes;  // FreeType reads the face from here for its whole life
  FT_Face face = nullptr;
  int currentSize = 0;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::unordered_map<int, LineMetrics> metrics;
  std::unordered_set<uint32_t> reportedMissing;
  std::vector<Shelf> shelves;
  int usedHeight = 0;

  // The destructor body runs before the members are destroyed, so the face is closed while `bytes`
  // is still there.
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
  // Skips FreeType when the size is already set. On failure currentSize keeps its old value, so
  // the next call for `px` tries again.
  bool SetSize(int px) {
    if (px == currentSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    currentSize = px;
    return true;
  }
};

Font::Font() : m(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(SharedBytes bytes, std::string name, std::string* error) {
  auto fail = [&](const char* why) -> std::shared_ptr<Font> {
    if (error) *error = why;
    return nullptr;
  };
  FT_Library lib = Library();
  if (!lib) return fail("FreeType is not available");
  if (bytes.empty()) return fail("the font file is empty");
  std::shared_ptr<Font> font(new Font());
  font->m->bytes = std::move(bytes);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, font->m->bytes.data(), static_cast<FT_Long>(font->m->bytes.size()), 0, &face) !=
      0)
    return fail("not a font FreeType can read");
  // Handing the face to Impl before the next check lets ~Impl close it if that check returns
  // early.
  font->m->face = face;
  if (!FT_IS_SCALABLE(face)) return fail("the font has no outlines (bitmap fonts are not supported)");
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  font->m_name = std::move(name);
  font->m_family = face->family_name ? face->family_name : "";
  font->m_style = face->style_name ? face->style_name : "";
  font->m_atlas = Texture::Coverage(kFirstAtlasSize, kFirstAtlasSize);
  font->m_atlas->SetName("font atlas " + font->m_name);
  return font;
}

Font::LineMetrics Font::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto it = m->metrics.find(pixelSize); it != m->metrics.end()) return it->second;
  LineMetrics lm;
  if (m->SetSize(pixelSize)) {
    const FT_Size_Metrics& sm = m->face->size->metrics;
    lm.ascender = Px(sm.ascender);
    lm.descender = Px(sm.descender);
    // Lines never overlap by the font's own measures: ascender 28, descender -8 and height 34 give
    // 36.
    lm.lineHeight = std::max(Px(sm.height), lm.ascender - lm.descender);
  }
  // A size FreeType refuses is cached as well, with all metrics 0.
  m->metrics[pixelSize] = lm;
  return lm;
}

bool Font::HasCharacter(uint32_t cp) const {
  return m->face && FT_Get_Char_Index(m->face, cp) != 0;
}

size_t Font::glyphCount() const {
  return m->glyphs.size();
}

void Font::AddFallback(std::shared_ptr<Font> font) {
  if (font && font.get() != this) m_fallbacks.push_back(std::move(font));
}

// Asks only one level deep: a fallback's own fallbacks are not searched, so fonts that name each
// other cannot loop.
Font* Font::FontFor(uint32_t cp) {
  if (HasCharacter(cp)) return this;
  for (auto& f : m_fallbacks)
    if (f->HasCharacter(cp)) return f.get();
  return this;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The size takes the low 12 bits, which is enough because it is clamped to 512: U+0041 at 32
  // pixels gives 0x41020. Raising kMaxPixelSize past 4095 would make keys collide.
  const uint64_t key = (uint64_t(cp) << 12) | uint64_t(pixelSize);
  if (auto it = m->glyphs.find(key); it != m->glyphs.end()) return it->second;

  Glyph g;
  const FT_UInt index = FT_Get_Char_Index(m->face, cp);
  g.found = index != 0;
  // Warns once per character, whatever the size; the space and control characters below it are not
  // reported. Index 0 is still rendered below, as the font's missing-glyph box.
  if (!g.found && cp > 0x20 && m->reportedMissing.insert(cp).second)
    LogWarning(Str("font ", m_name, ": no glyph for U+", std::hex, std::uppercase, cp));
  if (m->SetSize(pixelSize) && FT_Load_Glyph(m->face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(m->face->glyph, FT_RENDER_MODE_LIGHT) == 0) {
    FT_GlyphSlot slot = m->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = Px(slot->advance.x);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int x = 0, y = 0;
      if (!Place(g.width + kPadding, g.height + kPadding, x, y)) {
        // The atlas is full at its largest: start over. Texts notice the new generation and lay out
        // again; this glyph goes first into the empty atlas.
        StartOver();
        Place(g.width + kPadding, g.height + kPadding, x, y);
      }
      g.atlasX = x;
      g.atlasY = y;
      // Packs the rows tightly, since FreeType's may be padded to `pitch` bytes. A negative pitch
      // means the bottom row comes first: with 10 rows and pitch -8, the top row starts at byte
      // 72.
      std::vector<uint8_t> coverage(static_cast<size_t>(g.width) * g.height);
      for (int row = 0; row < g.height; ++row) {
        const unsigned char* src =
            bm.pitch >= 0 ? bm.buffer + row * bm.pitch : bm.buffer + (g.height - 1 - row) * (-bm.pitch);
        std::copy(src, src + g.width, coverage.begin() + static_cast<ptrdiff_t>(row) * g.width);
      }
      m_atlas->SetPixels(PixelRect{x, y, g.width, g.height}, coverage.data());
    } else {
      // Nothing to draw, as for a space: the advance stays and no atlas room is used.
      g.width = g.height = 0;
    }
  }
  // Inserted last because StartOver clears the map; an entry made earlier would be lost. Failed
  // renders are cached too, so they are not repeated.
  return m->glyphs.emplace(key, g).first->second;
}

// Finds a w × h spot, trying open shelves, then a new shelf, then a larger atlas. False means the
// atlas cannot grow enough to hold it.
bool Font::Place(int w, int h, int& x, int& y) {
  for (;;) {
    const int aw = m_atlas->width(), ah = m_atlas->height();
    if (w > aw && aw >= kMaxAtlasSize) return false;
    for (Shelf& s : m->shelves) {
      // A shelf takes glyphs up to its height that do not waste more than a third of it.
      if (h <= s.height && h * 3 >= s.height * 2 && s.x + w <= aw) {
        x = s.x;
        y = s.y;
        s.x += w;
        return true;
      }
    }
    if (w <= aw && m->usedHeight + h <= ah) {
      Shelf s{m->usedHeight, h, w};
      m->shelves.push_back(s);
      m->usedHeight += h;
      x = 0;
      y = s.y;
      return true;
    }
    if (aw >= kMaxAtlasSize && ah >= kMaxAtlasSize) return false;
    Grow();
  }
}

void Font::Grow() {
  // Taller first (new shelves go below), then wider (existing shelves get room to the right).
  const int aw = m_atlas->width(), ah = m_atlas->height();
  // Doubles one side at a time: 256 × 256, 256 × 512, 512 × 512, and so on. The old pixels stay at
  // the same x and y, so shelves and cached glyph positions remain right.
  const int nw = ah > aw ? std::min(aw * 2, kMaxAtlasSize) : aw;
  const int nh = ah > aw ? ah : std::min(ah * 2, kMaxAtlasSize);
  std::vector<uint8_t> px(static_cast<size_t>(nw) * nh, 0);
  const auto& old = m_atlas->pixels();
  for (int row = 0; row < ah; ++row)
    std::copy(old.begin() + static_cast<ptrdiff_t>(row) * aw,
              old.begin() + static_cast<ptrdiff_t>(row + 1) * aw,
              px.begin() + static_cast<ptrdiff_t>(row) * nw);
  m_atlas->Reset(nw, nh, std::move(px));
  // Glyphs keep their pixels, but texts laid out before hold texture coordinates of the old size.
  ++m_generation;
}

// Keeps the atlas at its full size and clears the texels, so that remains of old glyphs do not
// show in the padding of new ones. Line metrics do not depend on the atlas and stay.
void Font::StartOver() {
  m->glyphs.clear();
  m->shelves.clear();
  m->usedHeight = 0;
  auto& px = m_atlas->MutablePixels();
  std::fill(px.begin(), px.end(), uint8_t{0});
  m_atlas->MarkChanged();
  ++m_generation;
  LogInfo(Str("font ", m_name, ": glyph atlas full, starting over"));
}

}  // namespace eng::ui
