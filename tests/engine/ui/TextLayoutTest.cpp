// Line breaking and placement of English and Japanese text with the M PLUS fonts.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

class TextLines : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    font = uitest::TestFont();
    ASSERT_TRUE(font) << "fonts-mplus must be installed";
  }
  // Lays out at 40 px in a rectangle `width` pixels wide (1 unit per pixel) and returns the lines, their
  // trailing spaces trimmed.
  std::vector<std::string> Lines(const std::string& text, float width, float height = 1e5f,
                                 TextAnchor align = TextAnchor::UpperLeft) {
    TextLayoutSettings s;
    s.pixelSize = 40;
    s.rect = Rect{0, 0, width, height};
    s.alignment = align;
    layout.Build(*font, text, s);
    std::vector<std::string> out;
    for (size_t i = 0; i < layout.lines().size(); ++i) {
      std::string l = layout.LineText(i);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  // Width of a text on one line, in pixels.
  float Width(const std::string& text) {
    TextLayoutSettings s;
    s.pixelSize = 40;
    s.wrap = false;
    s.rect = Rect{0, 0, 1e5f, 1e5f};
    TextLayout l;
    l.Build(*font, text, s);
    return l.width();
  }
  std::shared_ptr<Font> font;
  TextLayout layout;
};

using Strs = std::vector<std::string>;

TEST_F(TextLines, BreaksAtNewlinesAndWrapsEnglishAtSpaces) {
  EXPECT_EQ(Lines("Hello\nWorld", 1e5f), (Strs{"Hello", "World"}));
  EXPECT_EQ(Lines("One\r\nTwo\rThree\n\nFive", 1e5f), (Strs{"One", "Two", "Three", "", "Five"}));
  const float w = Width("Drag the block") + 1;
  EXPECT_EQ(Lines("Drag the block onto a node", w), (Strs{"Drag the block", "onto a node"}));
  for (const auto& line : layout.lines()) EXPECT_LE(line.width, w);
  // A word longer than the whole line is cut where it crosses the edge, never lost.
  const Strs cut = Lines("Supercalifragilistic", Width("Supercal") + 1);
  ASSERT_GE(cut.size(), 2u);
  std::string joined;
  for (auto& l : cut) joined += l;
  EXPECT_EQ(joined, "Supercalifragilistic");
  EXPECT_EQ(cut[0], "Supercal");
}

TEST_F(TextLines, WrapsJapaneseBetweenCharactersButNeverBeforeAClosingMark) {
  const float seven = Width("りんごをひとつ") + 1;  // room for seven kana
  EXPECT_EQ(Lines("りんごをひとつとってください", seven), (Strs{"りんごをひとつ", "とってください"}));
  // "。" would start the second line: the break moves one character back.
  EXPECT_EQ(Lines("りんごをひとつ。はい", seven), (Strs{"りんごをひと", "つ。はい"}));
  // Nor may a line end on an opening bracket.
  EXPECT_EQ(Lines("りんごをひと「つ」", seven), (Strs{"りんごをひと", "「つ」"}));
  // Small kana and the long-vowel mark stay with the character before them.
  EXPECT_EQ(Lines("ボールをゴールーへ", Width("ボールをゴ") + 1), (Strs{"ボールを", "ゴールーへ"}));
  EXPECT_EQ(Lines("ボールをゴっと", Width("ボールをゴ") + 1), (Strs{"ボールを", "ゴっと"}));
  EXPECT_TRUE(TextLayout::CanBreakBetween(U'ん', U'ご'));
  EXPECT_FALSE(TextLayout::CanBreakBetween(U'つ', U'。'));
  EXPECT_FALSE(TextLayout::CanBreakBetween(U'a', U'b'));
}

TEST_F(TextLines, MixedEnglishAndJapaneseBreakAtSpacesAndScriptChanges) {
  const std::string mixed = "Tap OK to start りんごを集めよう";
  const float w = Width("Tap OK to start りん") + 1;
  const Strs lines = Lines(mixed, w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Tap OK to start りん");
  EXPECT_EQ(lines[1], "ごを集めよう");
  // An English word right after Japanese text breaks before the word, not inside it.
  EXPECT_EQ(Lines("りんごapple", Width("りんごapp") + 1), (Strs{"りんご", "apple"}));
}

TEST_F(TextLines, PlacesLinesByAlignmentAndDropsWhatDoesNotFit) {
  const Font::LineMetrics m = font->Metrics(40);
  // Two lines of room, four lines of text: two stay.
  const float twoLines = m.lineHeight + (m.ascender - m.descender) + 1;
  EXPECT_EQ(Lines("a\nb\nc\nd", 400, twoLines), (Strs{"a", "b"}));
  EXPECT_TRUE(layout.truncated());
  // Far too little room still shows the first line.
  EXPECT_EQ(Lines("a\nb", 400, 5), (Strs{"a"}));

  Lines("Mid", 400, 400, TextAnchor::MiddleCenter);
  ASSERT_EQ(layout.lines().size(), 1u);
  const float w = layout.lines()[0].width;
  EXPECT_NEAR(layout.glyphs().front().origin.x, (400 - w) / 2, 1.0f);
  const float blockMid = layout.lines()[0].baseline + (m.ascender + m.descender) / 2;
  EXPECT_NEAR(blockMid, 200.0f, 1.0f);
  Lines("Right", 400, 400, TextAnchor::LowerRight);
  EXPECT_NEAR(layout.glyphs().front().origin.x + layout.lines()[0].width, 400.0f, 1.0f);
  EXPECT_NEAR(layout.lines()[0].baseline, -m.descender, 1.0f);
}

TEST_F(TextLines, BrokenUtf8ShowsReplacementCharacters) {
  const std::u32string s = TextLayout::DecodeUtf8("a\xC3(b\xE3\x81\x82\xF0\x9F");
  EXPECT_EQ(s, (std::u32string{U'a', 0xFFFD, U'(', U'b', U'あ', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(TextLayout::EncodeUtf8(U"りんご"), "りんご");
}

TEST_F(TextLines, TextComponentRastersAtScreenSizeAndFitsBest) {
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");  // scale 0.5 on 540 × 960
  GameObject* go = UiFactory::CreateElement("(Text)Title", canvas->transform(), Vec2(0.5f), Vec2(0.5f),
                                            Vec2(0), Vec2(600, 120));
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(96);
  text->SetText("Course clear");
  EXPECT_EQ(text->activeFont(), font.get());
  ASSERT_FALSE(text->layout().glyphs().empty());
  // 96 units on a half-size screen are rasterised at 48 pixels.
  const Font::Glyph& g = font->GetGlyph(U'C', 48);
  EXPECT_EQ(text->layout().glyphs().front().glyph.height, g.height);

  // Best fit: a long line in a short box shrinks until it fits on one line.
  text->SetText("Every route has been found on this course");
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(20);
  text->SetResizeTextMaxSize(96);
  const int used = text->usedFontSize();
  EXPECT_LT(used, 96);
  EXPECT_GE(used, 20);
  EXPECT_LE(text->layout().width(), 600.5f);
  // An unknown font name keeps the current font and says so.
  EXPECT_FALSE(text->SetFontByName("No Such Font"));
  EXPECT_EQ(text->activeFont(), font.get());
}

// A glyph atlas starts small and grows as glyphs arrive; the glyphs keep their place, but a text laid out
// before holds texture coordinates of the old size, so growing tells texts to lay out again.
TEST(FontAtlas, GrowingTheAtlasTellsTextsToLayOutAgain) {
  std::ifstream in(std::string(uitest::kFontDir) + "Mplus1-Regular.otf", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto f = Font::Load(std::move(bytes), "fresh");
  ASSERT_TRUE(f);
  const int width = f->atlas()->width(), height = f->atlas()->height();
  const Font::Glyph first = f->GetGlyph(U'M', 120);
  const uint32_t before = f->atlasGeneration();
  for (char32_t c = U'A'; c <= U'Z' && f->atlas()->width() == width && f->atlas()->height() == height; ++c)
    f->GetGlyph(c, 120);
  ASSERT_NE(f->atlas()->width() * f->atlas()->height(), width * height) << "the atlas grew";
  EXPECT_NE(f->atlasGeneration(), before);
  const Font::Glyph& again = f->GetGlyph(U'M', 120);
  EXPECT_EQ(again.atlasX, first.atlasX);
  EXPECT_EQ(again.atlasY, first.atlasY);
}

// A face registered with a loader costs nothing until a text asks for it by name; it is read once, and
// one that cannot be read is said on the log once and answers no font.
TEST(FontRegistryTest, ALazyFaceIsReadOnItsFirstUseAndOnlyOnce) {
  auto& reg = FontRegistry::Instance();
  reg.Clear();
  int reads = 0, brokenReads = 0;
  reg.AddLazy("Lazy Bold", [&reads] {
    ++reads;
    std::ifstream in(std::string(uitest::kFontDir) + "Mplus1-Bold.otf", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  });
  reg.AddLazy("Broken", [&brokenReads] {
    ++brokenReads;
    return std::vector<uint8_t>{};
  });
  reg.SetDefault("Lazy Bold");
  EXPECT_EQ(reg.names(), (std::vector<std::string>{"Lazy Bold", "Broken"}));
  EXPECT_TRUE(reg.loaded().empty());
  EXPECT_EQ(reads, 0) << "registering or naming the default read the face";

  std::shared_ptr<Font> bold = reg.Find("Lazy Bold");
  ASSERT_TRUE(bold) << "fonts-mplus must be installed";
  EXPECT_EQ(bold->name(), "Lazy Bold");
  EXPECT_EQ(reg.Find("Lazy Bold"), bold);
  EXPECT_EQ(reg.defaultFont(), bold);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(brokenReads, 0);
  EXPECT_EQ(reg.loaded().size(), 1u);

  eng::LogCapture log;
  EXPECT_EQ(reg.Find("Broken"), nullptr);
  EXPECT_EQ(reg.Find("Broken"), nullptr);
  EXPECT_EQ(brokenReads, 1);
  EXPECT_EQ(log.Count("font Broken: the font file cannot be read"), 1);
  reg.Clear();
}

}  // namespace
