#pragma once
// Text draws a UTF-8 string in a font from the registry: size in canvas units, colour, alignment in its
// rectangle, line breaks at "\n", wrapping at the rectangle's width (spaces for English, between characters
// for Japanese) and, when asked, the largest size between two bounds that fits. Glyphs are rasterised at
// the size they appear on screen (font size × the canvas's scale), so text stays crisp in any window. A
// component on a canvas element; the layout is cached and redone only when the string, font, size, rectangle
// or screen scale changed.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Copyable<Text, Graphic> {
 public:
  Text();
  Text(const Text& other);

  const std::string& text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

  /// The font; when none is set the registry's default draws.
  const std::shared_ptr<Font>& font() const { return m_font; }
  void SetFont(std::shared_ptr<Font> font) { m_font = std::move(font); }
  /// Takes the registry's font of that name. An unknown name is logged ("Not found font ...") and the
  /// current font stays; returns whether it was found.
  bool SetFontByName(std::string_view name);

  int fontSize() const { return m_fontSize; }
  void SetFontSize(int size);
  float lineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float s) { m_lineSpacing = s; }
  TextAnchor alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor a) { m_alignment = a; }
  HorizontalWrapMode horizontalOverflow() const { return m_horizontal; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { m_horizontal = m; }
  VerticalWrapMode verticalOverflow() const { return m_vertical; }
  void SetVerticalOverflow(VerticalWrapMode m) { m_vertical = m; }
  /// Best fit: the largest size from resizeTextMaxSize down to resizeTextMinSize at which every line fits.
  bool resizeTextForBestFit() const { return m_bestFit; }
  void SetResizeTextForBestFit(bool on) { m_bestFit = on; }
  int resizeTextMinSize() const { return m_minSize; }
  int resizeTextMaxSize() const { return m_maxSize; }
  void SetResizeTextMinSize(int s) { m_minSize = s < 1 ? 1 : s; }
  void SetResizeTextMaxSize(int s) { m_maxSize = s < 1 ? 1 : s; }

  /// Width of the widest line without wrapping, and the height of the wrapped block, in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;
  /// The layout for the current state (laid out now if anything changed).
  const TextLayout& layout() const;
  /// The font size actually used (differs from fontSize with best fit).
  int usedFontSize() const;
  /// The font that draws: the text's own, else the registry's default; null when there is none.
  Font* activeFont() const;

  void Populate(UiMeshBuilder& out) const override;
  const Texture* mainTexture() const override;

 private:
  struct Key {
    std::string text;
    Font* font = nullptr;
    uint64_t generation = 0;
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bestFit = false, wrap = true, truncate = true;
    float lineSpacing = 1, scale = 1;
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool operator==(const Key&) const = default;
  };
  float CanvasScale() const;
  void Layout(TextLayout& out, const Key& key, int size, bool wrap) const;

  std::string m_text;
  std::shared_ptr<Font> m_font;
  int m_fontSize = 48;
  float m_lineSpacing = 1.0f;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode m_horizontal = HorizontalWrapMode::Wrap;
  VerticalWrapMode m_vertical = VerticalWrapMode::Truncate;
  bool m_bestFit = false;
  int m_minSize = 10;
  int m_maxSize = 72;

  mutable TextLayout m_layout;
  mutable Key m_key;
  mutable bool m_hasLayout = false;
  mutable int m_usedSize = 0;
};

}  // namespace eng::ui
