// Canvas scenes through the real canvas path (UiSystem's source, CanvasDrawBuilder, the renderer's UI
// pass): English and Japanese text, nine-slice buttons in their states, and the tutorial mask with two
// holes. The look follows the content guide: cream cards with rounded corners, a darker bottom edge on
// pressable buttons, ink text in M PLUS.
#include <algorithm>
#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMeshGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/TestScenes.h"

namespace mtest {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace eng::ui;
using scenes::Hex;

// A white rounded rectangle, corner radius 36, its bottom 6 pixels a darker shade when `edge` (the
// pressable look); anti-aliased by coverage. Border 44 on each side for nine-slicing.
std::shared_ptr<eng::Sprite> RoundedRect(bool edge) {
  constexpr int n = 128, r = 36, e = 6;
  auto t = std::make_shared<eng::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance outside the rounded shape (negative inside), sampled at the texel centre.
      const float px = x + 0.5f, py = y + 0.5f;
      const float qx = std::max(std::fabs(px - n / 2.0f) - (n / 2.0f - r), 0.0f);
      const float qy = std::max(std::fabs(py - n / 2.0f) - (n / 2.0f - r), 0.0f);
      const float d = std::sqrt(qx * qx + qy * qy) - r;
      const float a = eng::math::Clamp01(0.5f - d);
      const bool bottom = edge && y >= n - e - 1;  // rows are stored top first
      const float shade = bottom ? 0.72f : 1.0f;
      t->SetPixel(x, y, Color{shade, shade, shade, a});
    }
  return std::make_shared<eng::Sprite>(t, eng::Rect{0, 0, n, n}, Vec2(0.5f), 100.0f,
                                       eng::Vec4(44, 44, 44, 44));
}

// A soft shadow: a rounded rectangle whose alpha falls off over 24 pixels.
std::shared_ptr<eng::Sprite> Shadow() {
  constexpr int n = 160, r = 60;
  auto t = std::make_shared<eng::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float qx = std::max(std::fabs(x + 0.5f - n / 2.0f) - (n / 2.0f - r), 0.0f);
      const float qy = std::max(std::fabs(y + 0.5f - n / 2.0f) - (n / 2.0f - r), 0.0f);
      const float d = std::sqrt(qx * qx + qy * qy) - (r - 24);
      const float a = 0.28f * eng::math::Clamp01(1.0f - d / 24.0f);
      t->SetPixel(x, y, Color{0.23f, 0.2f, 0.17f, a});
    }
  return std::make_shared<eng::Sprite>(t, eng::Rect{0, 0, n, n}, Vec2(0.5f), 100.0f,
                                       eng::Vec4(70, 70, 70, 70));
}

// A hard round spot: the holes' shape.
std::shared_ptr<eng::Sprite> Spot() {
  constexpr int n = 128;
  auto t = std::make_shared<eng::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
      t->SetPixel(x, y, Color{1, 1, 1, dx * dx + dy * dy < (n / 2.0f) * (n / 2.0f) ? 1.0f : 0.0f});
    }
  return std::make_shared<eng::Sprite>(t);
}

class CanvasScene : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto& reg = FontRegistry::Instance();
    reg.Clear();
    if (!reg.AddFile("M PLUS 1 Regular", "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf") ||
        !reg.AddFile("M PLUS 1 Bold", "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf"))
      GTEST_SKIP() << "the M PLUS fonts (package fonts-mplus) are not installed";
    reg.SetDefault("M PLUS 1 Regular");
    UiSystem::Install();
    canvas = UiFactory::CreateCanvas("CanvasUI");
  }
  void TearDown() override {
    UiSystem::Uninstall();
    FontRegistry::Instance().Clear();
    RenderTest::TearDown();
  }

  GameObject* Element(const char* name, eng::Transform* parent, Vec2 pos, Vec2 size,
                      Vec2 anchor = Vec2(0.5f)) {
    return UiFactory::CreateElement(name, parent, anchor, anchor, pos, size);
  }
  Image* Fill(GameObject* go, Color c, std::shared_ptr<eng::Sprite> sprite = nullptr) {
    auto* img = go->AddComponent<Image>();
    img->SetColor(c);
    if (sprite) {
      img->SetSprite(std::move(sprite));
      img->SetType(Image::Type::Sliced);
    }
    return img;
  }
  Text* Label(GameObject* go, const char* text, int size, const char* font = "M PLUS 1 Regular",
              TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetFontByName(font);
    t->SetAlignment(align);
    t->SetColor(Hex(0x3A332C));
    return t;
  }
  // A cream card with its soft shadow.
  GameObject* Card(const char* name, Vec2 pos, Vec2 size) {
    GameObject* shadow = Element("Shadow", canvas->transform(), pos + Vec2(0, -14), size + Vec2(48, 48));
    Fill(shadow, Color{1, 1, 1, 1}, Shadow());
    GameObject* card = Element(name, canvas->transform(), pos, size);
    Fill(card, Hex(0xFFF8EC), RoundedRect(false));
    return card;
  }
  GameObject* Backdrop() {
    GameObject* bg = UiFactory::CreateStretched("Backdrop", canvas->transform());
    Fill(bg, Hex(0xE6D8C1));
    return bg;
  }

  Canvas* canvas = nullptr;
};

TEST_F(CanvasScene, EnglishAndJapaneseText) {
  Backdrop();
  GameObject* card = Card("Card", Vec2(0, 0), Vec2(960, 1600));
  Label(Element("(Text)Title_EN", card->transform(), Vec2(0, -130), Vec2(860, 120), Vec2(0.5f, 1)),
        "Course Clear!", 88, "M PLUS 1 Bold");
  auto* body =
      Label(Element("(Text)Body_EN", card->transform(), Vec2(0, -400), Vec2(840, 300), Vec2(0.5f, 1)),
            "Drag a block from the tray onto a node, then turn it so the tunnels join.\nEvery route counts!",
            48, "M PLUS 1 Regular", TextAnchor::UpperLeft);
  Label(Element("(Text)Title_JP", card->transform(), Vec2(0, -700), Vec2(860, 120), Vec2(0.5f, 1)),
        "コースクリア！", 88, "M PLUS 1 Bold");
  auto* jp = Label(Element("(Text)Body_JP", card->transform(), Vec2(0, -960), Vec2(840, 300), Vec2(0.5f, 1)),
                   "トレイからブロックをドラッグしてノードに置き、トンネルがつながるように回しましょう。", 48,
                   "M PLUS 1 Regular", TextAnchor::UpperLeft);
  auto* mixed = Label(Element("(Text)Stage", card->transform(), Vec2(0, 160), Vec2(840, 80), Vec2(0.5f, 0)),
                      "Stage 3 ステージ3 · 12/36", 44, "M PLUS 1 Regular", TextAnchor::MiddleRight);
  mixed->SetColor(Hex(0x6B6258));
  const Picture p = DrawAfter(2);
  EXPECT_GE(body->layout().lines().size(), 3u) << "the English body wraps";
  EXPECT_GE(jp->layout().lines().size(), 2u) << "the Japanese body wraps";
  ExpectMatchesReference(p, "canvas_text_en_jp");
}

TEST_F(CanvasScene, NineSliceButtonsInTheirStates) {
  Backdrop();
  Card("Card", Vec2(0, 0), Vec2(960, 1200));
  auto sprite = RoundedRect(true);
  struct Look {
    const char* name;
    const char* label;
    Vec2 pos, size;
    unsigned color;
  };
  const Look looks[] = {{"(Button)OK", "OK", Vec2(0, 360), Vec2(360, 140), 0xB4DD43},
                        {"(Button)Next", "Next Course", Vec2(0, 120), Vec2(640, 160), 0xF99D30},
                        {"(Button)Home", "Home", Vec2(-200, -160), Vec2(280, 280), 0x20AFEA},
                        {"(Button)Retry", "Retry", Vec2(200, -160), Vec2(280, 280), 0xFA6E35}};
  std::vector<Button*> buttons;
  for (const Look& s : looks) {
    GameObject* go = Element(s.name, canvas->transform(), s.pos, s.size);
    Fill(go, Hex(s.color), sprite);
    buttons.push_back(go->AddComponent<Button>());
    Label(UiFactory::CreateStretched("(Text)Label", go->transform()), s.label, 56, "M PLUS 1 Bold")
        ->SetColor(Hex(0xFFF8EC));
  }
  buttons[3]->SetInteractable(false);  // shown disabled
  // Hold a finger on Home: it shows pressed.
  EventSystem es;
  es.Process({{0, Vec2(270 - 100, 480 - 80), PointerPhase::Began}});
  const Picture p = DrawAfter(6);
  EXPECT_EQ(buttons[2]->currentSelectionState(), Selectable::SelectionState::Pressed);
  ExpectMatchesReference(p, "canvas_nine_slice_buttons");
}

TEST_F(CanvasScene, MaskWithTwoHoles) {
  // What lies under the overlay: a board of tiles and a HUD button.
  Backdrop();
  const unsigned tiles[] = {0xB4DD43, 0xF4CF19, 0xF99D30, 0xFA6E35, 0xFC4F32, 0xF93838};
  for (int i = 0; i < 24; ++i) {
    GameObject* t =
        Element("Tile", canvas->transform(), Vec2(-375 + (i % 4) * 250, 650 - (i / 4) * 250), Vec2(220, 220));
    Fill(t, Hex(tiles[i % 6]), RoundedRect(false));
  }
  GameObject* finish =
      Element("(Button)Finish", canvas->transform(), Vec2(0, 140), Vec2(480, 160), Vec2(0.5f, 0));
  Fill(finish, Hex(0x20AFEA), RoundedRect(true));
  Label(UiFactory::CreateStretched("(Text)Label", finish->transform()), "Finish", 60, "M PLUS 1 Bold")
      ->SetColor(Hex(0xFFF8EC));

  // The tutorial overlay: a darkening layer with two holes, and its dialog above it.
  GameObject* masked = UiFactory::CreateStretched("(Image)Masked", canvas->transform());
  auto* dark = Fill(masked, Hex(0x3A332C, 0.72f));
  dark->SetMaskRole(MaskRole::Masked);
  auto spot = Spot();
  const Vec2 holes[] = {Vec2(-125, 400), Vec2(0, -800)};
  const Vec2 sizes[] = {Vec2(300, 300), Vec2(560, 240)};
  for (int i = 0; i < 2; ++i) {
    GameObject* h = Element(i ? "(Image)Mask2" : "(Image)Mask1", canvas->transform(), holes[i], sizes[i]);
    auto* img = h->AddComponent<Image>();
    img->SetSprite(spot);
    img->SetMaskRole(MaskRole::Hole);
  }
  GameObject* dialog = Element("Dialog", canvas->transform(), Vec2(0, -330), Vec2(900, 260));
  Fill(dialog, Hex(0xFFF8EC), RoundedRect(false));
  Label(Element("(Text)Dialog", dialog->transform(), Vec2(0), Vec2(820, 200)),
        "Put the block here, then press Finish.\nここに置いてからFinishを押そう", 44);
  const Picture p = Draw();
  ASSERT_FALSE(p.empty());
  // Inside the first hole its tile (the sixth, F93838) shows at full colour; the next tile, outside the
  // holes, is darkened.
  auto rgbAt = [&](Vec2 screen) { return p.At(int(screen.x), p.height - 1 - int(screen.y)) >> 8; };
  EXPECT_EQ(rgbAt(Vec2(270 - 62, 480 + 200)), 0xF93838u);
  const uint32_t outside = rgbAt(Vec2(270 + 62, 480 + 200));
  EXPECT_LT((outside >> 8) & 0xFF, 0xDDu / 2) << std::hex << outside;
  ExpectMatchesReference(p, "canvas_mask_two_holes");
}

}  // namespace
// 3D shapes on a canvas (a route picture on a menu): drawn where the canvas reaches their group, clipped
// to the slot's rectangle, covered by what the canvas draws after them, lit or unlit by their material.
TEST_F(CanvasScene, MeshGroupDrawsInsideItsSlotBetweenTheCanvasLayers) {
  GameObject* panel = Element("Panel", canvas->transform(), Vec2(0), Vec2(900, 900));
  Fill(panel, Hex(0xFFF8EC));
  GameObject* slot = Element("(Image)Slot1", panel->transform(), Vec2(-150, 0), Vec2(300, 300));
  Fill(slot, Hex(0xFFFFFF));
  GameObject* group = GameObject::Create("ObjectScale", slot->transform());
  group->AddComponent<CanvasMeshGroup>();
  // An unlit red block twice the slot's width: its middle fills the slot, the rest is cut off.
  GameObject* block = GameObject::Create("Block", group->transform());
  block->transform()->SetLocalScale(eng::Vec3(600, 200, 200));
  block->AddComponent<eng::MeshFilter>(eng::Primitives::Cube());
  auto red = std::make_shared<eng::Material>("Unlit/Color");
  red->SetColor(Hex(0xF93838));
  block->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(red);
  // A lit white block in front of it: shaded by the scene's light and ambient, never the plain white an
  // unlit material gives.
  GameObject* lit = GameObject::Create("Lit", group->transform());
  lit->transform()->SetLocalPosition(eng::Vec3(0, 100, -150));
  lit->transform()->SetLocalScale(eng::Vec3(60, 60, 60));
  lit->AddComponent<eng::MeshFilter>(eng::Primitives::Cube());
  auto white = std::make_shared<eng::Material>("Standard");
  white->SetColor(Hex(0xFFFFFF));
  lit->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(white);
  // A screen opened over the panel covers the slot's lower half.
  GameObject* over = Element("Over", canvas->transform(), Vec2(-150, -75), Vec2(300, 150));
  Fill(over, Hex(0x20AFEA));

  const Picture p = Draw();
  ASSERT_FALSE(p.empty());
  auto at = [&](GameObject* go, float fx, float fy) {
    const auto c = dynamic_cast<RectTransform*>(go->transform())->GetWorldCorners();
    const float x = c[0].x + (c[2].x - c[0].x) * fx, y = c[0].y + (c[2].y - c[0].y) * fy;
    return p.At(static_cast<int>(x), p.height - 1 - static_cast<int>(y)) >> 8;
  };
  EXPECT_EQ(at(slot, 0.5f, 0.6f), 0xF93838u) << "the unlit block in the slot";
  EXPECT_EQ(at(slot, 0.1f, 0.9f), 0xFFFFFFu) << "the slot above the block";
  EXPECT_EQ(at(panel, 0.5f + 150.0f / 900.0f, 0.5f), 0xFFF8ECu) << "the block is cut at the slot's edge";
  EXPECT_EQ(at(slot, 0.5f, 0.25f), 0x20AFEAu) << "the screen over it covers it";
  const uint32_t litPixel = at(slot, 0.5f, 0.5f + 100.0f / 300.0f);
  EXPECT_LT((litPixel >> 16) & 0xFF, 0xC0u) << std::hex << litPixel << ": the white block was drawn unlit";
  auto* r = block->GetComponent<eng::MeshRenderer>();
  EXPECT_TRUE(r->drawnByCanvas()) << "cameras must leave it alone";
}

}  // namespace mtest
