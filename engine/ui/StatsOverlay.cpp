/*
 * Collects frame times into windows of at least a second, turns each window into three lines of
 * text, and draws them as quads from a small font atlas built in memory. Frames are counted
 * whether or not the panel is shown, so the figures are ready when it appears. The draw list is
 * rebuilt in place, and the renderer is given its address only while the panel is visible.
 * Positions are in drawable pixels with y growing upward.
 */
#include "engine/ui/StatsOverlay.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace eng::ui {
namespace {
// A 5 × 7 pixel font of the characters the panel uses; each row's five bits, the left pixel highest.
struct Glyph {
  char c;
  std::array<uint8_t, 7> rows;
};
// GlyphIndex returns the last entry for a character it does not find, so the space must stay last.
// A new character in the panel's text needs a row here, or it shows as a gap.
constexpr std::array<Glyph, 23> kGlyphs = {{
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x13, 0x0D}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
}};
constexpr int kCell = 6;  // pixels per glyph in the atlas (5 wide and a gap)
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kAtlasHeight = 8;
// The atlas: the glyphs side by side, then a solid cell the panel's backing samples.
constexpr int kSolidX = static_cast<int>(kGlyphs.size()) * kCell;
// 23 glyphs of 6 pixels put the solid cell at x = 138, and its 4 columns make the atlas 142 wide.
constexpr int kAtlasWidth = kSolidX + 4;

// Lit pixels are opaque white and the rest transparent, so each quad's colour alone decides how it
// looks. Point filtering keeps the edges hard when the pixels are enlarged.
std::shared_ptr<Texture> MakeFont() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kAtlasWidth * kAtlasHeight * 4), 0);
  auto put = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kAtlasWidth + static_cast<size_t>(x)) * 4;
    rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 255;
  };
  // Bit 0x10 is the leftmost column: the top row of '1' is 0x04, which lights x = 2, the middle
  // one.
  for (size_t g = 0; g < kGlyphs.size(); ++g)
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (kGlyphs[g].rows[static_cast<size_t>(y)] & (0x10 >> x)) put(static_cast<int>(g) * kCell + x, y);
  for (int y = 0; y < kAtlasHeight; ++y)
    for (int x = kSolidX; x < kAtlasWidth; ++x) put(x, y);
  auto font = std::make_shared<Texture>(kAtlasWidth, kAtlasHeight, std::move(rgba));
  font->SetName("stats overlay font");
  font->SetFilterMode(FilterMode::Point);
  return font;
}

int GlyphIndex(char c) {
  for (size_t g = 0; g < kGlyphs.size(); ++g)
    if (kGlyphs[g].c == c) return static_cast<int>(g);
  return static_cast<int>(kGlyphs.size()) - 1;  // the space
}

// Picks the value at the nearest rank without a full sort. It takes a copy because nth_element
// reorders its input. With 60 values, q = 0.99 gives 0.99 * 59 + 0.5 = 58.91, so index 58, the
// second largest.
float Quantile(std::vector<float> v, double q) {
  if (v.empty()) return 0;
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}
}  // namespace

StatsOverlay::StatsOverlay() : m_lines{"-- fps -- drawn", "med -- ms", "p99 -- ms"}, m_font(MakeFont()) {}

// The renderer holds a pointer to m_list, so it has to be withdrawn before the list is destroyed.
StatsOverlay::~StatsOverlay() {
  if (m_visible) Graphics::SetOverlay(nullptr);
}

void StatsOverlay::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  // Nothing is rebuilt while hidden, so the list may hold old text or an old height; it is
  // refilled before the renderer gets it.
  if (visible) Rebuild();
  Graphics::SetOverlay(visible ? &m_list : nullptr);
}

void StatsOverlay::AddFrame(double nowSeconds, double workSeconds, bool presented) {
  if (Input::GetKeyDown(KeyCode::F3)) SetVisible(!m_visible);
  // A negative start means no frame has come yet; the first one opens the window.
  if (m_windowStart < 0) m_windowStart = nowSeconds;
  m_work.push_back(static_cast<float>(workSeconds));
  if (presented) ++m_presented;
  if (nowSeconds - m_windowStart >= 1.0) Measure(nowSeconds);
  // Quads are in pixels of the height they were built for, so a resized screen needs them again
  // even when the text is the same.
  if (m_visible && Screen::height() != m_builtHeight) Rebuild();
}

void StatsOverlay::Measure(double nowSeconds) {
  const double span = nowSeconds - m_windowStart;
  const double fps = static_cast<double>(m_work.size()) / span;
  char buf[3][48];
  std::snprintf(buf[0], sizeof buf[0], "%.0f fps %.0f drawn", fps, m_presented / span);
  std::snprintf(buf[1], sizeof buf[1], "med %.2f ms", static_cast<double>(Quantile(m_work, 0.5)) * 1e3);
  std::snprintf(buf[2], sizeof buf[2], "p99 %.2f ms", static_cast<double>(Quantile(m_work, 0.99)) * 1e3);
  std::vector<std::string> lines = {buf[0], buf[1], buf[2]};
  // The window restarts before the comparison below, so unchanged text still begins a fresh
  // second.
  m_work.clear();
  m_presented = 0;
  m_windowStart = nowSeconds;
  if (lines == m_lines) return;
  m_lines = std::move(lines);
  if (m_visible) Rebuild();
}

void StatsOverlay::Rebuild() {
  m_list.Clear();
  const int height = Screen::height();
  m_builtHeight = height;
  m_list.sortingOrder = 1 << 30;
  // Adding half of 480 before dividing rounds to the nearest whole scale: 720 gives 2, 700 gives
  // 1.
  const float px = static_cast<float>(std::max(1, (height + 240) / 480));  // 2 at 960 pixels tall
  size_t longest = 0;
  for (const std::string& l : m_lines) longest = std::max(longest, l.size());
  const float pad = 3 * px, lineHeight = 9 * px;
  // The gap after the last character is taken off. At px = 2 the 15 characters of "-- fps --
  // drawn" give 15 * 12 - 2 + 12 = 190 pixels; three lines are 54 - 4 + 12 = 62 high.
  const float width = static_cast<float>(longest) * kCell * px - px + 2 * pad;
  const float panelHeight = static_cast<float>(m_lines.size()) * lineHeight - 2 * px + 2 * pad;
  const float top = static_cast<float>(height) * 0.775f;  // a little over a fifth of the way down
  UiDrawCommand state;
  state.texture = m_font.get();
  const float w = kAtlasWidth, h = kAtlasHeight;
  // Both corners sample this one point in the middle of the solid cell, so the backing takes its
  // plain colour.
  const Vec2 solid((kSolidX + 2) / w, 0.5f);
  m_list.AddQuad(state, Vec2(0, top - panelHeight), Vec2(width, top), solid, solid, Color32{20, 24, 20, 170});
  for (size_t li = 0; li < m_lines.size(); ++li) {
    const float baseTop = top - pad - static_cast<float>(li) * lineHeight;
    float x = pad;
    for (char c : m_lines[li]) {
      if (c != ' ') {
        const float u = static_cast<float>(GlyphIndex(c) * kCell);
        // The atlas's top row is at v = 1, and glyphs fill 7 of its 8 rows, so v runs from 0.125
        // to 1.
        m_list.AddQuad(state, Vec2(x, baseTop - kGlyphHeight * px), Vec2(x + kGlyphWidth * px, baseTop),
                       Vec2(u / w, (h - kGlyphHeight) / h), Vec2((u + kGlyphWidth) / w, 1.0f),
                       Color32{255, 255, 255, 255});
      }
      x += kCell * px;
    }
  }
}

}  // namespace eng::ui
