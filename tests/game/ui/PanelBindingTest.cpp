// Panels: binding by marker, the configuration and atlas steps before a panel is Done, the deferred show,
// dynamic items and the path rules.
#include <gtest/gtest.h>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/CDynamicElementManager.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CDynamicComponent.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/SliderUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/ToggleUI.h"
#include "tests/game/ui/GameTestSupport.h"

using namespace mossgrove;

namespace {

// The names cover each case of the binding rule. Six objects at the top level carry a known
// marker, "(Button)Home" and "(Image)Home" differ in the marker alone, and the two "(Button)OK"
// objects under Deep share one full name. Panel_Blocks and Deep have no marker, and "(Thing)" is
// not a known one.
constexpr const char* kTree = R"({"name": "Panel_Bind", "children": [
  {"name": "(Button)Home", "image": {}, "button": {}, "children": [
     {"name": "Label", "active": false, "text": {"text": "Home"}}]},
  {"name": "(Image)Home", "image": {}},
  {"name": "(Text)Stage", "text": {"text": "1-1"}},
  {"name": "(Slider)Volume", "slider": {"value": 0.5}},
  {"name": "(Toggle)Sound", "toggle": {}},
  {"name": "(DynamicComponent)List", "children": [{"name": "Placeholder"}, {"name": "Placeholder2"}]},
  {"name": "Panel_Blocks"},
  {"name": "(Thing)Odd"},
  {"name": "Deep", "children": [{"name": "(Button)OK", "button": {}}, {"name": "(Button)OK", "button": {}}]}
]})";

class PanelBindingTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeManagers(false); }

  /// A panel around a fresh copy of the tree, bound.
  PanelUI& Bind(const std::string& name, const std::string& tree) {
    // An empty tree means that the test has already written the panel, as the atlas test does
    // together with its configuration.
    if (!tree.empty()) world.WritePanel(name, tree);
    AssetPtr asset;
    LoadHelper::LoadObject(name, UITool::GetPanelRelativePath(name), eLoadPriority::Normal,
                           [&](const std::string&, AssetPtr a) { asset = a; });
    // The load answers through the callback, so frames are run until the asset is there to be
    // instantiated.
    world.TickUntil([&] { return asset != nullptr; });
    panel = std::make_unique<PanelUI>();
    eng::GameObject* copy = UITool::InstantiateTemplate(asset);
    // The object and the name go in before PreloadUI: it binds the elements found below that
    // object, and its messages carry the name. The elements can be fetched as soon as Bind
    // returns, while the configuration needs further ticks.
    panel->SetElementObj(copy);
    panel->SetElementName(name);
    panel->PreloadUI();
    return *panel;
  }

  // Members are destroyed in reverse order, so the panel declared below goes first, while the
  // world it was loaded in still exists.
  gtest_game::GameWorld world{"panel"};
  std::unique_ptr<PanelUI> panel;
};

TEST_F(PanelBindingTest, EveryMarkedObjectBecomesItsElementAndOthersAreLeftOut) {
  // The capture has to start before Bind, because the message about the repeated key is logged
  // while the tree is being bound.
  eng::LogCapture log;
  PanelUI& p = Bind("Panel_Bind", kTree);
  ASSERT_NE(p.GetElement<ButtonUI>("(Button)Home"), nullptr);
  ASSERT_NE(p.GetElement<ImageUI>("(Image)Home"), nullptr);  // same name after the marker: two elements
  // Elements are kept under the full name, marker included, so the shared "Home" does not make one
  // replace the other.
  EXPECT_NE(p.GetElement<ButtonUI>("(Button)Home")->ElementObj(),
            p.GetElement<ImageUI>("(Image)Home")->ElementObj());
  EXPECT_EQ(p.GetElement<TextUI>("(Text)Stage")->Content(), "1-1");
  EXPECT_FLOAT_EQ(p.GetElement<SliderUI>("(Slider)Volume")->slider()->value(), 0.5f);
  EXPECT_NE(p.GetElement<ToggleUI>("(Toggle)Sound")->Toogle(), nullptr);
  // The button's text is found below it even while inactive.
  ASSERT_NE(p.GetElement<ButtonUI>("(Button)Home")->Text(), nullptr);
  EXPECT_EQ(p.GetElement<ButtonUI>("(Button)Home")->Text()->text(), "Home");
  // Six marked objects at the top level and the first "(Button)OK" make seven. Finding that button
  // under the unmarked Deep also shows that the search goes on below objects that are not elements
  // themselves.
  EXPECT_EQ(p.elementCount(), 7u);  // Panel_Blocks, (Thing)Odd, Deep and the second (Button)OK are not bound
  // Asking for a name that was not bound gives null and logs the message checked next.
  EXPECT_EQ(p.GetElementBase("Panel_Blocks"), nullptr);
  EXPECT_TRUE(log.Contains("panel:Panel_Bind Can't find elementBase:Panel_Blocks"));
  EXPECT_TRUE(log.Contains("AddElementBase error,panel:Panel_Bind has the same key:(Button)OK"));
  // A failed conversion is a missing element.
  EXPECT_EQ(p.GetElement<TextUI>("(Button)Home"), nullptr);
}

TEST_F(PanelBindingTest, ADynamicComponentLosesItsPlaceholdersAtOnce) {
  PanelUI& p = Bind("Panel_Bind", kTree);
  auto* list = p.GetElement<CDynamicComponent>("(DynamicComponent)List");
  ASSERT_NE(list, nullptr);
  // No tick runs between the binding and this check, so the two placeholders have to leave the
  // tree during the binding itself, not at the end of the frame.
  EXPECT_EQ(list->ElementObj()->children().size(), 0u);
}

TEST_F(PanelBindingTest, DynamicItemsBindTheirOwnElementsUnderTheComponent) {
  // An item needs a template and a configuration, just as a panel does. The configuration here has
  // no entries, but the item still has to go through that step before it is Done.
  world.WriteUi(
      UITool::GetComponentRelativePath("Component_Course_UI"),
      R"({"name": "Component_Course_UI", "children": [{"name": "(Text)CourseNo", "text": {"text": "?"}}]})");
  world.WriteData(UITool::GetConfigRelativePath("Component_Course_UI"), R"({"content": []})");
  auto impl = std::make_unique<CGameDynamicElementManager>();
  // The pointer is taken before the move, since ownership passes to CDynamicElementManager. It can
  // be used until the manager is replaced at the end of the test.
  CGameDynamicElementManager* manager = impl.get();
  CDynamicElementManager::Instance()->SetDynamicElementManager(std::move(impl));
  CDynamicElementManager::Instance()->Init();
  // Init loads the templates over several frames, and AddItem below needs this one to be present.
  ASSERT_TRUE(world.TickUntil([&] { return manager->Has("Component_Course_UI"); }));

  PanelUI& p = Bind("Panel_Bind", kTree);
  // The layer is set on the list before the item is added, so the 7 found on the item further down
  // must have come from its parent.
  p.GetElement<CDynamicComponent>("(DynamicComponent)List")->ElementObj()->SetLayer(7);
  auto* list = p.GetElement<CDynamicComponent>("(DynamicComponent)List");
  // With false the new item stays inactive. Its elements are bound on return all the same, and its
  // state reaches Done some ticks later.
  PanelUI* item = list->AddItem("Component_Course_UI", false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ElementObj()->name(), "Component_Course_UI");
  EXPECT_EQ(item->ElementObj()->transform()->parent(), list->ElementObj()->transform());
  EXPECT_EQ(item->layer(), 7);
  EXPECT_FALSE(item->ElementObj()->activeSelf());
  ASSERT_NE(item->GetElement<TextUI>("(Text)CourseNo"), nullptr);
  EXPECT_EQ(list->m_list.size(), 1u);
  ASSERT_TRUE(world.TickUntil([&] { return item->state() == PanelState::Done; }));
  // The singleton outlives the test, so the manager installed here is taken out again.
  CDynamicElementManager::Instance()->SetDynamicElementManager(nullptr);
}

TEST_F(PanelBindingTest, APanelWithoutAtlasesIsDoneWhenItsConfigurationArrivesAndShowsOnlyThen) {
  // The entry names no atlas, so the configuration is the one thing the panel waits for. The font
  // it names is not supplied by the test, and the panel must reach Done all the same.
  world.WritePanel("Panel_Cfg", R"({"name": "Panel_Cfg", "children": [{"name": "(Text)T", "text": {}}]})",
                   R"({"content": [{"sName": "(Text)T", "fontName": "Nope"}]})");
  AssetPtr asset;
  LoadHelper::LoadObject("", UITool::GetPanelRelativePath("Panel_Cfg"), eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { asset = a; });
  world.TickUntil([&] { return asset != nullptr; });
  // The panel is put together by hand instead of through Bind, so that it can be made inactive and
  // subscribed to before PreloadUI starts.
  PanelUI p;
  p.SetElementObj(UITool::InstantiateTemplate(asset));
  p.SetElementName("Panel_Cfg");
  p.ElementObj()->SetActive(false);
  int doneCalls = 0;
  bool shownAtDone = false;
  // The active flag is read inside the callback, because reading it afterwards could not tell
  // whether the kept wish was carried out before or after the event.
  auto sub = p.OnLoadAllDone.Subscribe([&](eng::Unit) {
    ++doneCalls;
    shownAtDone = p.ElementObj()->activeSelf();
  });
  p.PreloadUI();
  EXPECT_EQ(p.state(), PanelState::Initing);
  p.SetActive(true);
  EXPECT_FALSE(p.ElementObj()->activeSelf());  // not Done yet: only the wish is kept
  EXPECT_TRUE(p.pendingShow());
  ASSERT_TRUE(world.TickUntil([&] { return p.state() == PanelState::Done; }));
  EXPECT_EQ(doneCalls, 1);
  EXPECT_TRUE(shownAtDone);
  EXPECT_FALSE(p.pendingShow());
  p.PreloadUI();  // a panel binds once
  // A second binding would need some frames to raise the event again, so the count is checked
  // after five.
  world.Tick(5);
  EXPECT_EQ(doneCalls, 1);
  sub.Dispose();
}

TEST_F(PanelBindingTest, TwoEntriesOfOneAtlasMakeOneRequestAndBothGetTheirSprites) {
  // The picture is 8 by 8 pixels, which leaves room for the three 4 by 4 rectangles at (0, 0), (4,
  // 4) and (0, 4) used in the configuration.
  eng::Image img{8, 8, std::vector<uint8_t>(8 * 8 * 4, 200)};
  auto png = eng::ImageCodec::EncodePng(img);
  world.Write(UITool::GetTextureUIRelativePath("Atlas"), eng::PackageKind::Texture, "a.png",
              std::string(png.begin(), png.end()));
  world.WritePanel(
      "Panel_Atlas",
      R"({"name": "Panel_Atlas", "children": [{"name": "A", "image": {}}, {"name": "B", "image": {}},
                       {"name": "(Button)C", "image": {}, "button": {}}]})",
      R"({"content": [
                       {"sName": "A", "atlasName": "Atlas", "spriteName": "a", "rect": [0, 0, 4, 4]},
                       {"sName": "B", "atlasName": "Atlas", "spriteName": "b", "rect": [4, 4, 4, 4], "border": [1, 1, 1, 1]},
                       {"sName": "(Button)C", "atlasName": "Atlas", "spriteName": "c", "rect": [0, 4, 4, 4], "trans": 2}]})");
  // The counter runs on from earlier reads, so its value is noted before Bind and the difference
  // is checked. Three entries name the atlas, and a request for each would make five reads instead
  // of three.
  long reads = eng::AsyncFileReader::ReadsStarted();
  Bind("Panel_Atlas", "");
  ASSERT_TRUE(world.TickUntil([&] { return panel->state() == PanelState::Done; }));
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - reads, 3);  // panel, configuration, one atlas
  auto* a = panel->ElementObj()->transform()->Find("A")->gameObject()->GetComponent<eng::ui::Image>();
  auto* b = panel->ElementObj()->transform()->Find("B")->gameObject()->GetComponent<eng::ui::Image>();
  ASSERT_TRUE(a->sprite() && b->sprite());
  // The sprites share one texture and differ in their rectangles.
  EXPECT_EQ(a->sprite()->texture(), b->sprite()->texture());
  EXPECT_FLOAT_EQ(b->sprite()->rect().x, 4.0f);
  auto* c = panel->GetElement<ButtonUI>("(Button)C")->Button();
  // The "trans" value 2 in the entry of C turns into SpriteSwap, and a pressed sprite is filled in
  // with it.
  EXPECT_EQ(c->transition(), eng::ui::Transition::SpriteSwap);
  EXPECT_NE(c->spriteState().pressedSprite, nullptr);
}

TEST_F(PanelBindingTest, AClickDelegateRunsOnEveryClickUntilTheElementGoes) {
  PanelUI& p = Bind("Panel_Bind", kTree);
  int clicks = 0;
  auto* button = p.GetElement<ButtonUI>("(Button)Home");
  button->SetClickDelegate([&] { ++clicks; });
  world.Tick();
  button->Button()->Press();
  button->Button()->Press();
  EXPECT_EQ(clicks, 2);
  // The engine's button is fetched beforehand, because the element should not be asked for it
  // after Destroy.
  eng::ui::Button* raw = button->Button();
  button->Destroy();
  raw->Press();  // still alive until the frame ends: the delegate has gone with the element
  EXPECT_EQ(clicks, 2);
}

TEST(UIToolTest, PathsAreLowerCasedAsAWhole) {
  // The kind of file selects the folder and the ending: ".config" for configurations and ".x" for
  // the other three.
  EXPECT_EQ(UITool::GetPanelRelativePath("Panel_Game"), "resources/uiresources/panel/panel_game.x");
  EXPECT_EQ(UITool::GetConfigRelativePath("Panel_Game"), "resources/uiresources/config/panel_game.config");
  EXPECT_EQ(UITool::GetTextureUIRelativePath("Common"), "resources/uiresources/texture/common.x");
  EXPECT_EQ(UITool::GetComponentRelativePath("Component_Block_UI"),
            "resources/uiresources/component/component_block_ui.x");
}

}  // namespace
