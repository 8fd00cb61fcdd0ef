// Building panels from UI package trees, and copying them.
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTreeReader.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

// One panel that uses each component kind the tests look up. Links such as "Icon" and "Fill
// Area/Fill" are paths that start at the element holding the component, not at the panel. The raw
// string ends at the first closing bracket followed by a quote, so a name ending in a bracket
// would cut the JSON short.
const char* kPanel = R"({
  "name": "Panel_Settings",
  "rect": {"anchor": "stretch"},
  "group": {"alpha": 0.5, "blocksRaycasts": true},
  "children": [
    {"name": "(Image)Background", "rect": {"anchor": "stretch"},
     "image": {"sprite": "card", "type": "sliced", "color": "FFF8EC"}},
    {"name": "(Button)Close", "rect": {"anchor": "top-right", "pivot": [1, 1], "pos": [-48, -48], "size": [140, 140]},
     "image": {"color": "#6B625880"},
     "button": {"transition": "sprite-swap", "pressedSprite": "card_pressed", "target": "Icon"},
     "children": [{"name": "Icon", "rect": {"anchor": "stretch"}, "image": {"raycastTarget": false}}]},
    {"name": "(Text)Title_EN", "rect": {"anchor": "stretch-top", "pos": [0, -200], "size": [-96, 120]},
     "text": {"text": "Settings", "font": "M PLUS 2 Regular", "size": 72, "alignment": "middle-center"}},
    {"name": "(Text)Title_JP", "active": false, "rect": {"anchor": "stretch-top", "size": [-96, 120]},
     "text": {"text": "せってい", "size": 72}},
    {"name": "(Slider)Volume", "rect": {"pos": [0, 100], "size": [800, 60]},
     "slider": {"min": 0, "max": 10, "value": 5, "fill": "Fill Area/Fill", "wholeNumbers": true},
     "children": [{"name": "Fill Area", "rect": {"anchor": "stretch"},
                   "children": [{"name": "Fill", "rect": {"anchor": "stretch"}, "image": {}}]}]},
    {"name": "(Toggle)Sound", "rect": {"pos": [0, -100], "size": [140, 140]}, "image": {},
     "toggle": {"isOn": false, "graphic": "Check"},
     "children": [{"name": "Check", "image": {"color": [0.2, 0.7, 0.3, 1]}}]}
  ]
})";

// Gives each test its own options and sprites on top of the base fixture's 540 × 960 screen. Tests
// compare against the sprite members by pointer.
class UiTree : public uitest::UiTest {
 protected:
  // Fonts are registered before any test parses, because the title asks for "M PLUS 2 Regular" by
  // name. The label starts the logged faults, and a null from the sprite lookup is how a name
  // counts as unknown.
  void SetUp() override {
    UiTest::SetUp();
    uitest::TestFont();
    options.label = "panel_settings.x";
    options.sprites = [this](std::string_view name) -> std::shared_ptr<Sprite> {
      if (name == "card") return card;
      if (name == "card_pressed") return pressed;
      return nullptr;
    };
  }
  // Both sprites share the white texture, so only their identity tells the normal one from the
  // pressed one.
  std::shared_ptr<Sprite> card = std::make_shared<Sprite>(Texture::White());
  std::shared_ptr<Sprite> pressed = std::make_shared<Sprite>(Texture::White());
  UiTreeOptions options;
};

TEST_F(UiTree, BuildsElementsWithTheirComponentsAndLinks) {
  // Starts at -1 so that the zero below proves the reader wrote the count, even when there was
  // nothing to report.
  int problems = -1;
  auto tree = UiTreeReader::Parse(kPanel, options, &problems);
  ASSERT_TRUE(tree);
  EXPECT_EQ(problems, 0);
  // The JSON names no layer; the reader sets this one itself.
  EXPECT_EQ(tree->layer(), 5);
  EXPECT_NEAR(tree->GetComponent<CanvasGroup>()->alpha(), 0.5f, 1e-6f);
  Transform* t = tree->transform();

  auto* bg = t->Find("(Image)Background")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(bg->sprite(), card);
  EXPECT_EQ(bg->type(), Image::Type::Sliced);
  // FF, F8 and EC are 255, 248 and 236; six digits leave the alpha at 255.
  EXPECT_EQ(Color32::From(bg->color()), (Color32{255, 248, 236, 255}));

  GameObject* close = t->Find("(Button)Close")->gameObject();
  auto* button = close->GetComponent<Button>();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->transition(), Transition::SpriteSwap);
  EXPECT_EQ(button->spriteState().pressedSprite, pressed);
  // The button has an image of its own as well, so this shows that the "target" path wins over it.
  EXPECT_EQ(button->targetGraphic(), t->Find("(Button)Close/Icon")->gameObject()->GetComponent<Image>());
  // The last two of eight digits are the alpha: 80 in hex is 128, about 0.502.
  EXPECT_NEAR(close->GetComponent<Image>()->color().a, 128 / 255.0f, 1e-6f);
  auto* crt = Rt(close);
  EXPECT_EQ(crt->anchorMin(), Vec2(1, 1));
  EXPECT_EQ(crt->pivot(), Vec2(1, 1));
  EXPECT_EQ(crt->anchoredPosition(), Vec2(-48, -48));

  auto* title = t->Find("(Text)Title_EN")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(title->text(), "Settings");
  EXPECT_EQ(title->font()->name(), "M PLUS 2 Regular");
  EXPECT_EQ(title->fontSize(), 72);
  EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
  // Find still reaches an element that is switched off.
  EXPECT_FALSE(t->Find("(Text)Title_JP")->gameObject()->activeSelf());

  auto* slider = t->Find("(Slider)Volume")->gameObject()->GetComponent<Slider>();
  EXPECT_EQ(slider->value(), 5.0f);
  EXPECT_EQ(slider->fillRect(), Rt(t->Find("(Slider)Volume/Fill Area/Fill")->gameObject()));
  // The JSON stretches the fill over its whole area; value 5 in the range 0 to 10 pulls its right
  // anchor back to 5 / 10 = 0.5. This has happened by the end of parsing, with no frame run.
  EXPECT_NEAR(slider->fillRect()->anchorMax().x, 0.5f, 1e-6f);

  auto* toggle = t->Find("(Toggle)Sound")->gameObject()->GetComponent<Toggle>();
  EXPECT_FALSE(toggle->isOn());
  // The check mark's own colour is opaque; an "off" toggle hides it through the separate fade
  // alpha, also without a frame run.
  EXPECT_EQ(toggle->graphic()->fadeAlpha(), 0.0f);
}

// Links inside a copied tree must lead to the copy's own elements. The template stays alive
// throughout, so a link left pointing at it would show up as a different pointer.
TEST_F(UiTree, CopiesOfATemplatePointIntoThemselves) {
  auto tree = UiTreeReader::Parse(kPanel, options);
  ASSERT_TRUE(tree);
  Canvas* canvas = UiFactory::CreateCanvas("CanvasUI");
  GameObject* copy = Instantiate(*tree, canvas->transform());
  Transform* t = copy->transform();
  auto* button = t->Find("(Button)Close")->gameObject()->GetComponent<Button>();
  EXPECT_EQ(button->targetGraphic(), t->Find("(Button)Close/Icon")->gameObject()->GetComponent<Image>());
  auto* slider = t->Find("(Slider)Volume")->gameObject()->GetComponent<Slider>();
  EXPECT_EQ(slider->fillRect(), Rt(t->Find("(Slider)Volume/Fill Area/Fill")->gameObject()));
  auto* toggle = t->Find("(Toggle)Sound")->gameObject()->GetComponent<Toggle>();
  EXPECT_EQ(toggle->graphic(), t->Find("(Toggle)Sound/Check")->gameObject()->GetComponent<Image>());
  EXPECT_EQ(t->Find("(Text)Title_EN")->gameObject()->GetComponent<Text>()->font()->name(),
            "M PLUS 2 Regular");
  // Placed on the canvas, the close button sits 48 units in from the top-right corner: 24 pixels.
  auto c = Rt(t->Find("(Button)Close")->gameObject())->GetWorldCorners();
  // Corner 2 is the top-right one. With the pivot at (1, 1) that corner is what the position
  // places, so the button's size does not matter: the result is (516, 936), with y counted
  // upwards.
  EXPECT_NEAR(c[2].x, 540 - 24, 1e-3f);
  EXPECT_NEAR(c[2].y, 960 - 24, 1e-3f);
}

// A fault in one field costs that field or link, not the panel: the element stays and parsing goes
// on. Only input with no usable root gives no tree.
TEST_F(UiTree, FaultsAreLoggedWithTheElementPathAndDefaultsUsed) {
  const char* bad = R"({"name": "Panel", "children": [
    {"name": "(Image)A", "image": {"type": "round", "color": "12345", "fillAmount": "half", "sprit": "x"}},
    {"name": "(Button)B", "button": {"target": "Missing"}, "rect": {"anchor": "middle"}},
    {"name": "(Text)C", "text": {"font": "Comic Sans", "size": 48}},
    {"noname": true},
    {"name": "(Image)D", "image": {"sprite": "unknown"}}
  ]})";
  // Must exist before the parse, or the messages would be missed.
  LogCapture log;
  int problems = 0;
  auto tree = UiTreeReader::Parse(bad, options, &problems);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->transform()->childCount(), 4) << "the nameless child is left out, the others stand";
  // One for each of the nine messages looked for below; the reader may count more.
  EXPECT_GE(problems, 9);
  EXPECT_TRUE(
      log.Contains("panel_settings.x: Panel/(Image)A image: \"type\" must be one of simple, sliced, filled"));
  EXPECT_TRUE(log.Contains("Panel/(Image)A image: \"color\" must be"));
  EXPECT_TRUE(log.Contains("Panel/(Image)A image: \"fillAmount\" must be a number"));
  EXPECT_TRUE(log.Contains("Panel/(Image)A image: unknown field \"sprit\""));
  EXPECT_TRUE(log.Contains("Panel/(Button)B button: no element \"Missing\" below it"));
  EXPECT_TRUE(log.Contains("Panel/(Button)B rect: \"anchor\" has no preset \"middle\""));
  // Matched without an element path, unlike its neighbours.
  EXPECT_TRUE(log.Contains("Not found font Comic Sans"));
  EXPECT_TRUE(log.Contains("Panel: a child must be an object with a text \"name\""));
  EXPECT_TRUE(log.Contains("Panel/(Image)D image: no sprite \"unknown\""));
  auto* a = tree->transform()->Find("(Image)A")->gameObject()->GetComponent<Image>();
  // The rejected "round" and "half" leave the type and fill amount at their defaults.
  EXPECT_EQ(a->type(), Image::Type::Simple);
  EXPECT_EQ(a->fillAmount(), 1.0f);

  // Valid JSON whose root is an array, then text cut off in the middle: both are refused outright.
  EXPECT_FALSE(UiTreeReader::Parse("[1, 2]", options));
  EXPECT_FALSE(UiTreeReader::Parse("{\"name\": ", options));
}

// The cap trims the tree instead of refusing it. The children all share one name, which is
// allowed, so only their number matters here.
TEST_F(UiTree, AHugeTreeStopsAtTheElementCap) {
  nlohmann::json root = {{"name", "Root"}, {"children", nlohmann::json::array()}};
  for (size_t i = 0; i < UiTreeReader::kMaxElements + 5; ++i) root["children"].push_back({{"name", "x"}});
  LogCapture log;
  int problems = 0;
  auto tree = UiTreeReader::Build(root, options, &problems);
  ASSERT_TRUE(tree);
  // The root counts towards the cap too: with 20000 allowed, 20005 children are offered and 19999
  // are kept.
  EXPECT_EQ(static_cast<size_t>(tree->transform()->childCount()), UiTreeReader::kMaxElements - 1);
  // The number is spelled out in the expected text, so a change to kMaxElements needs a change
  // here as well.
  EXPECT_TRUE(log.Contains("more than 20000 elements; the rest are left out"));
}

}  // namespace
