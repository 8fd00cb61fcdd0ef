#pragma once
// Font is one typeface loaded from TrueType/OpenType bytes (the M PLUS fonts for English and Japanese),
// with a glyph atlas that fills on demand: a character is rasterised at a pixel size the first time a text
// needs it and stays in the font's one atlas texture, which grows when full (up to 4096 × 4096; past that
// it starts over empty and texts lay themselves out again). Fonts are shared (std::shared_ptr) by the
// registry and every text that uses them. FreeType stays inside Font.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SharedBytes.h"
#include "engine/render/Texture.h"

namespace eng::ui {

class Font {
 public:
  /// Opens a font from its file bytes; null with `error` set when FreeType cannot read them. FreeType reads
  /// the face from those bytes for the font's whole life, and the font keeps their holder (a file mapping,
  /// so only the pages FreeType reads are resident) until it goes.
  static std::shared_ptr<Font> Load(SharedBytes bytes, std::string name, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The name it was registered under.
  const std::string& name() const { return m_name; }
  /// The family and style the file gives ("M PLUS 1", "Regular").
  const std::string& familyName() const { return m_family; }
  const std::string& styleName() const { return m_style; }

  struct LineMetrics {
    float ascender = 0;    // pixels above the baseline
    float descender = 0;   // pixels below it (negative)
    float lineHeight = 0;  // baseline to baseline
  };
  LineMetrics Metrics(int pixelSize);

  struct Glyph {
    bool found = false;  // the font has the character (else this is its "missing" box)
    float advance = 0;   // pixels to the next pen position
    int left = 0;        // bitmap's offset right of the pen
    int top = 0;         // bitmap's top above the baseline
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // in the atlas, from its top-left
  };
  /// The glyph at a pixel size (clamped to 1..kMaxPixelSize), rasterised into the atlas on first use. The
  /// reference stays valid until the next call.
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  bool HasCharacter(uint32_t codepoint) const;

  /// The atlas texture: one coverage byte a texel (PixelFormat::Coverage8), drawn as white with that alpha.
  const std::shared_ptr<Texture>& atlas() const { return m_atlas; }
  /// Increases every time the atlas starts over; glyph positions from before are void then.
  uint32_t atlasGeneration() const { return m_generation; }
  size_t glyphCount() const;

  /// Fonts asked in order for characters this one lacks.
  void AddFallback(std::shared_ptr<Font> font);
  const std::vector<std::shared_ptr<Font>>& fallbacks() const { return m_fallbacks; }
  /// This font when it has the character, else the first fallback that has it, else this font.
  Font* FontFor(uint32_t codepoint);

  static constexpr int kMaxPixelSize = 512;
  static constexpr int kMaxAtlasSize = 4096;

 private:
  struct Impl;
  Font();
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  void StartOver();

  std::unique_ptr<Impl> m;
  std::string m_name, m_family, m_style;
  std::shared_ptr<Texture> m_atlas;
  uint32_t m_generation = 0;
  std::vector<std::shared_ptr<Font>> m_fallbacks;
};

}  // namespace eng::ui
