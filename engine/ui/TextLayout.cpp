/*
 * Decodes UTF-8 text, breaks it into lines and gives each visible glyph a pen position. Build
 * works in stages that each feed the next: unify line ends, measure every character, choose the
 * line ranges, drop lines that do not fit, then align and place the rest. Sums are done in raster
 * pixels and turned into local units when results are stored. The static helpers hold the breaking
 * rules and the UTF-8 conversion, and keep no state.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The no-break space U+00A0 is left out, so a line does not break at it and it counts towards the
// width.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters a line must not start with (closing marks, small kana, the long-vowel mark, stops).
bool NoBreakBefore(char32_t c) {
  static const std::u32string_view kList =
      U")]}>,.:;!?%'\"\u00BB\u2019\u201D\u2010\u2013\u2014\u2026\u2025\u203C\u2047\u2048\u2049"
      U"\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301F\u303B\u301C"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u309D\u309E\u30A0"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE"
      U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64\uFF65\uFF70";
  return kList.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}

// Characters a line must not end with (opening marks).
bool NoBreakAfter(char32_t c) {
  static const std::u32string_view kList =
      U"([{<\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D"
      U"\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
  return kList.find(c) != std::u32string_view::npos;
}

bool IsWordChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c < 0x250);
}
}  // namespace

// Scripts written without spaces between words, plus Hangul and the full-width and half-width
// forms; a line may break on either side of such a character unless a mark forbids it.
bool TextLayout::IsWideScript(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// The order of the tests matters: a space before wins over the mark lists, and the lists win over
// the wide scripts. So "日本" may split, "本。" may not, and "well-known" may split only after its
// hyphen.
bool TextLayout::CanBreakBetween(char32_t before, char32_t after) {
  if (IsSpace(after)) return false;  // spaces hang at the end of the line they follow
  if (IsSpace(before)) return true;
  if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
  if (IsWideScript(before) || IsWideScript(after)) return true;
  return before == U'-' && IsWordChar(after);
}

// A bad sequence costs one byte and yields one U+FFFD, then decoding resumes at the next byte, so
// valid text after it survives. E3 81 followed by 'a' gives two U+FFFD and then 'a'. A good one,
// E3 81 82, builds up 3, then 193, then 0x3042.
std::u32string TextLayout::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80)
      len = 1, cp = c;
    else if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07;
    // Stray continuation bytes and sequences cut off by the end of the string; the length test
    // also keeps the reads below inside the buffer.
    if (len == 0 || i + len > n) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Rejects values written with more bytes than they need, such as C0 80 for zero; surrogates
    // and values past 0x10FFFF go the same way.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The reverse of DecodeUtf8 for valid code points: 0x3042 becomes E3 81 82. It does no checking of
// its own.
std::string TextLayout::EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Covers only the lines that were kept, with their trailing spaces; an index past them gives an
// empty string.
std::string TextLayout::LineText(size_t line) const {
  if (line >= m_lines.size()) return {};
  const Line& l = m_lines[line];
  return EncodeUtf8(std::u32string_view(m_text).substr(l.begin, l.end - l.begin));
}

void TextLayout::Build(Font& font, std::string_view utf8, const TextLayoutSettings& s) {
  // "\r\n" and a lone "\r" each end a line, like "\n".
  const std::u32string raw = DecodeUtf8(utf8);
  m_text.clear();
  m_text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == U'\r') {
      m_text.push_back(U'\n');
      if (i + 1 < raw.size() && raw[i + 1] == U'\n') ++i;
    } else {
      m_text.push_back(raw[i]);
    }
  }
  // The same object may be built again, so the results of the last run are cleared first.
  m_glyphs.clear();
  m_lines.clear();
  m_width = m_height = 0;
  m_truncated = false;

  const int px = std::clamp(s.pixelSize, 1, Font::kMaxPixelSize);
  const float upp = s.unitsPerPixel > 0 ? s.unitsPerPixel : 1.0f;
  const Font::LineMetrics lm = font.Metrics(px);
  const float lineHeight = lm.lineHeight * s.lineSpacing;
  // A rectangle 300 units wide at scale 1.5 (upp = 1/1.5) is 450 raster pixels.
  const float rectW = s.rect.width / upp, rectH = s.rect.height / upp;
  const float maxW = s.wrap ? std::max(rectW, 0.0f) : 1e30f;

  // Each character's font and advance, in raster pixels.
  const size_t n = m_text.size();
  std::vector<Font*> fonts(n);
  std::vector<float> adv(n);
  const Font::Glyph& space = font.GetGlyph(U' ', px);
  const float spaceAdvance = space.advance;
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = m_text[i];
    // A newline keeps a null font and no advance; the line ranges below leave newlines out, so
    // that font is not used.
    if (c == U'\n') continue;
    if (c == U'\t') {
      fonts[i] = &font;
      adv[i] = spaceAdvance * 4;
      continue;
    }
    fonts[i] = font.FontFor(c);
    adv[i] = fonts[i]->GetGlyph(c, px).advance;
  }
  // Used for aligning and for the reported width; leading spaces do count.
  auto widthOf = [&](size_t b, size_t e) {
    while (e > b && IsSpace(m_text[e - 1])) --e;  // trailing spaces hang
    float w = 0;
    for (size_t i = b; i < e; ++i) w += adv[i];
    return w;
  };

  // Lines, greedy: fill until the next character would cross the edge, then go back to the last place a
  // line may break; a word wider than the whole line breaks where it crosses.
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t para = 0;
  // The test includes n so that empty text still gives one empty line, and "a\n" gives two.
  while (para <= n) {
    size_t paraEnd = para;
    while (paraEnd < n && m_text[paraEnd] != U'\n') ++paraEnd;
    size_t lineStart = para;
    size_t lastBreak = para;
    float x = 0;
    for (size_t i = para; i < paraEnd; ++i) {
      const char32_t c = m_text[i];
      if (i > lineStart && CanBreakBetween(m_text[i - 1], c)) lastBreak = i;
      // Spaces add to the width but do not start a new line themselves; the next visible character
      // does if it crosses the edge.
      if (IsSpace(c)) {
        x += adv[i];
        continue;
      }
      // With a width of 50 and advances of 10, "aaa bbb" crosses at the second b (50 + 10). The
      // last break is at index 4, so the line is "aaa " and x restarts at 10 for the b carried
      // over. Requiring i > lineStart gives every line at least one character, even in a rectangle
      // of no width.
      if (x + adv[i] > maxW + 0.01f && i > lineStart) {
        const size_t cut = lastBreak > lineStart ? lastBreak : i;
        ranges.emplace_back(lineStart, cut);
        lineStart = cut;
        lastBreak = cut;
        x = 0;
        for (size_t k = lineStart; k < i; ++k) x += adv[k];
      }
      x += adv[i];
    }
    ranges.emplace_back(lineStart, paraEnd);
    para = paraEnd + 1;
  }

  // How many lines fit below the top of the rectangle (at least one: a text never vanishes entirely).
  size_t count = ranges.size();
  // The first line takes only its glyph height; line spacing applies from one baseline to the
  // next.
  const float firstLineHeight = lm.ascender - lm.descender;
  if (s.truncate) {
    size_t fit = 1;
    while (fit < ranges.size() && fit * lineHeight + firstLineHeight <= rectH + 0.5f) ++fit;
    if (fit < count) {
      count = fit;
      m_truncated = true;
    }
  }
  const float blockH = count > 0 ? (count - 1) * lineHeight + firstLineHeight : 0.0f;
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1.
  const int col = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  float blockTop = rectH;
  if (row == 1) blockTop = rectH - (rectH - blockH) * 0.5f;
  if (row == 2) blockTop = blockH;

  // Read after measuring and before glyphs are copied. If the atlas starts over during the placing
  // below, the font's sum moves on from this one, and Text::Layout sees the difference and builds
  // again.
  m_generation = font.atlasGeneration();
  for (auto& f : font.fallbacks()) m_generation += f->atlasGeneration();
  float widest = 0;
  for (size_t li = 0; li < count; ++li) {
    const auto [b, e] = ranges[li];
    const float w = widthOf(b, e);
    widest = std::max(widest, w);
    float x = 0;
    // A line wider than the rectangle makes x negative here, so it spills over equally on both
    // sides.
    if (col == 1) x = (rectW - w) * 0.5f;
    if (col == 2) x = rectW - w;
    const float baseline = blockTop - lm.ascender - static_cast<float>(li) * lineHeight;
    // Whole raster pixels for the pen's start and the baseline keep glyph edges crisp.
    x = std::round(x);
    const float by = std::round(baseline);
    Line line;
    line.begin = b;
    line.end = e;
    line.width = w * upp;
    line.baseline = s.rect.y + by * upp;
    m_lines.push_back(line);
    for (size_t i = b; i < e; ++i) {
      const char32_t c = m_text[i];
      if (!IsSpace(c) && c != U'\t') {
        const Font::Glyph& g = fonts[i]->GetGlyph(c, px);
        // Glyphs without a bitmap get no entry, but their advance still moves the pen.
        if (g.width > 0 && g.height > 0) {
          PlacedGlyph pg;
          pg.font = fonts[i];
          pg.glyph = g;
          pg.origin = Vec2(s.rect.x + x * upp, s.rect.y + by * upp);
          pg.codepoint = c;
          pg.line = static_cast<int>(li);
          m_glyphs.push_back(pg);
        }
      }
      x += adv[i];
    }
  }
  // Only the lines that were kept count towards the size.
  m_width = widest * upp;
  m_height = blockH * upp;
}

}  // namespace eng::ui
