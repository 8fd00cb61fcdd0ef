#pragma once
// TextLayout breaks a text into lines and places its glyphs inside a rectangle: line breaks at "\n",
// wrapping at spaces for English and between characters for Japanese (never before a closing mark such
// as "。" or "」", never after an opening one), words longer than a line broken where they must, then
// each line aligned and the block placed vertically, dropping lines that do not fit when asked to. Text
// owns one and lays it out again only when something it depends on changed. Plain data once built.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"

namespace eng::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextLayoutSettings {
  int pixelSize = 32;          // the size glyphs are rasterised at
  float unitsPerPixel = 1.0f;  // local units per raster pixel (1 / the canvas's scale factor)
  Rect rect;                   // the text's rectangle in local units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines at the rectangle's width
  bool truncate = true;      // drop lines below the rectangle (the first line always stays)
  float lineSpacing = 1.0f;  // multiplies the font's line height
};

class TextLayout {
 public:
  struct PlacedGlyph {
    Font* font = nullptr;  // whose atlas holds the glyph (a fallback for characters the font lacks)
    Font::Glyph glyph;
    Vec2 origin{0.0f};  // pen position on the baseline, local units
    uint32_t codepoint = 0;
    int line = 0;
  };
  struct Line {
    size_t begin = 0, end = 0;  // character range in the decoded text (a trailing space is inside)
    float width = 0;            // local units, trailing spaces not counted
    float baseline = 0;         // local y
  };

  /// Lays out `text` (UTF-8; broken sequences show as U+FFFD) with `font` and its fallbacks.
  void Build(Font& font, std::string_view text, const TextLayoutSettings& settings);

  const std::vector<PlacedGlyph>& glyphs() const { return m_glyphs; }
  const std::vector<Line>& lines() const { return m_lines; }
  /// One line's characters as UTF-8 (tests and tools).
  std::string LineText(size_t line) const;
  /// Widest line and the block's height, local units.
  float width() const { return m_width; }
  float height() const { return m_height; }
  /// True when lines were dropped because they did not fit below.
  bool truncated() const { return m_truncated; }
  /// The generation of every font used, summed: a change means the atlas positions are void.
  uint64_t fontGeneration() const { return m_generation; }

  static std::u32string DecodeUtf8(std::string_view text);
  static std::string EncodeUtf8(std::u32string_view text);
  /// Whether a line may break between two neighbouring characters (the new line starting with `after`).
  static bool CanBreakBetween(char32_t before, char32_t after);
  static bool IsWideScript(char32_t c);

 private:
  std::u32string m_text;
  std::vector<PlacedGlyph> m_glyphs;
  std::vector<Line> m_lines;
  float m_width = 0, m_height = 0;
  bool m_truncated = false;
  uint64_t m_generation = 0;
};

}  // namespace eng::ui
