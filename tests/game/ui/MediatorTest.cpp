// Screens: the mediator life cycle through the UI manager, the four open/close styles in real time, the
// open list and the registry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/ui/CMediatorFadeStyle.h"
#include "game/ui/CMediatorMovementStyle.h"
#include "game/ui/CMediatorPunchScaleStyle.h"
#include "game/ui/PanelUI.h"
#include "tests/game/ui/GameTestSupport.h"

using namespace mossgrove;

namespace {

constexpr const char* kTree = R"({"name": "Panel_Test", "rect": {"anchor": "stretch", "size": [0, 0]},
  "children": [{"name": "(Button)OK", "image": {}, "button": {}}]})";

// A screen that records what is done to it: how often it was wired and stepped, and whether its
// panel was already showing when it was wired. Through onStep a test can act from inside the
// manager's walk over the open screens.
class TestScreen : public BaseMediator {
 public:
  // Screens made without a name share Panel_Test, so a test can load several from one package,
  // though only the first is registered under the name.
  explicit TestScreen(const char* name = "Panel_Test") { SetPanelName(name); }
  void InitComponent() override {
    BaseMediator::InitComponent();
    ++inits;
    visibleAtInit = Panelobj() && Panelobj()->activeSelf();
  }
  void Update() override {
    BaseMediator::Update();
    ++updates;
    if (!onStep) return;
    // The action is moved out and the member cleared before it runs, so it happens once, and an
    // action that sets onStep again does not replace the function being executed. The explicit
    // nullptr is needed because a moved-from std::function may still hold something.
    auto step = std::move(onStep);
    onStep = nullptr;
    step();
  }
  std::function<void()> onStep;  // what the screen does in its next step, once
  int inits = 0;
  int updates = 0;
  bool visibleAtInit = false;
};

class MediatorTest : public ::testing::Test {
 protected:
  // The managers and the panel's package must exist before a screen asks for its panel.
  void SetUp() override {
    world.MakeManagers(false);
    world.WritePanel("Panel_Test", kTree);
  }
  /// Preloads and waits until the panel is bound.
  void Load(TestScreen& s) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    s.PreloadUI();
    ASSERT_TRUE(world.TickUntil([&] { return s.bLoaded; }));
  }
  // Built anew for each test and outlives the screens, which are locals of the test bodies.
  gtest_game::GameWorld world{"mediator"};
};

TEST_F(MediatorTest, PreloadRegistersOnlyOnceThePanelHasArrivedAndLeavesItClosed) {
  TestScreen s;
  EXPECT_EQ(s.State(), eBaseMediatorState::NotLoad);
  s.PreloadUI();
  EXPECT_EQ(s.State(), eBaseMediatorState::Loading);
  // The registry does not know the screen while it loads, so a lookup by name cannot return one
  // without a panel.
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Test"), nullptr);
  ASSERT_TRUE(world.TickUntil([&] { return s.bLoaded; }));
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Test"), &s);
  EXPECT_EQ(s.State(), eBaseMediatorState::Close);
  EXPECT_FALSE(s.Panelobj()->activeSelf());
  EXPECT_EQ(s.Panelobj()->transform()->parent(), world.ui->Canvan2DRoot());
  EXPECT_EQ(s.inits, 1);
}

TEST_F(MediatorTest, OpenBeforeThePanelArrivesShowsItOnlyWhenItIsBound) {
  TestScreen s;
  s.Open();  // no panel yet: the wish to be open is kept while it loads
  EXPECT_EQ(s.State(), eBaseMediatorState::Loading);
  ASSERT_TRUE(world.TickUntil([&] { return s.bLoaded; }));
  EXPECT_TRUE(s.IsOpen());
  EXPECT_TRUE(s.Panelobj()->activeSelf());
  // The panel was shown the moment it was Done, before its screen wired it.
  EXPECT_TRUE(s.visibleAtInit);
  EXPECT_EQ(world.ui->openList().size(), 1u);
}

TEST_F(MediatorTest, DefaultStyleOpensAndClosesAtOnceAndTheOpenListHasNoDuplicates) {
  TestScreen s;
  Load(s);
  s.Open();
  // The second Open must not add a second entry, or the screen would be listed twice.
  s.Open();
  EXPECT_TRUE(s.IsOpen());
  EXPECT_FALSE(s.bClosing());
  ASSERT_EQ(world.ui->openList().size(), 1u);
  world.Tick(3);
  EXPECT_GE(s.updates, 3);
  s.Close();
  EXPECT_EQ(s.State(), eBaseMediatorState::Close);
  // bClosing is true for a fully closed screen as well, not only during the Closing state.
  EXPECT_TRUE(s.bClosing());
  EXPECT_TRUE(world.ui->openList().empty());
  EXPECT_FALSE(s.Panelobj()->activeSelf());
}

TEST_F(MediatorTest, MovementStyleStaysClosingAndVisibleForItsWholeSlideInRealTime) {
  TestScreen s;
  // The first position is the open one and the second the closed one, 1920 below; each slide takes
  // 0.2 s.
  s.SetStyle(
      std::make_unique<CMediatorMovementStyle>(&s, eng::Vec3(0, 0, 0), eng::Vec3(0, -1920, 0), 0.2f, 0.2f));
  Load(s);
  // The root comes from the panel, so this has to wait until the load is done. The next check
  // shows the panel already at its closed position before any Open.
  s.SetStyleRoot(s.panel()->rectTransform());
  EXPECT_FLOAT_EQ(s.panel()->rectTransform()->anchoredPosition().y, -1920.0f);
  s.Open();
  EXPECT_TRUE(s.IsOpen());  // open at once although still sliding up
  world.sim.RunSeconds(0.3);
  EXPECT_NEAR(s.panel()->rectTransform()->anchoredPosition().y, 0.0f, 1e-3);

  // A changed time scale must not stretch the slide: it runs on real time.
  eng::Time::SetTimeScale(4.0f);
  s.Close();
  EXPECT_EQ(s.State(), eBaseMediatorState::Closing);
  int updates = s.updates;
  // On scaled time the 0.2 s slide would be over after 0.05 s, within two frames, so a screen
  // still Closing after four proves that real time counts.
  world.sim.RunFrames(4);  // 4 frames at 30 fps: 0.13 s of real time
  EXPECT_EQ(s.State(), eBaseMediatorState::Closing);
  EXPECT_TRUE(s.Panelobj()->activeSelf());
  EXPECT_EQ(world.ui->openList().size(), 1u);
  EXPECT_GT(s.updates, updates);  // a closing screen still gets its frame step
  // Eight frames in all make 0.27 s, past the 0.2 s slide; only now does the screen leave the open
  // list and hide.
  world.sim.RunFrames(4);
  EXPECT_EQ(s.State(), eBaseMediatorState::Close);
  EXPECT_FALSE(s.Panelobj()->activeSelf());
  EXPECT_TRUE(world.ui->openList().empty());
  EXPECT_NEAR(s.panel()->rectTransform()->anchoredPosition().y, -1920.0f, 1e-3);
}

TEST_F(MediatorTest, OpeningDuringACloseSlideCancelsTheClose) {
  TestScreen s;
  s.SetStyle(
      std::make_unique<CMediatorMovementStyle>(&s, eng::Vec3(0, 0, 0), eng::Vec3(0, -1920, 0), 0.2f, 0.2f));
  Load(s);
  s.Open();
  world.sim.RunSeconds(0.3);
  s.Close();
  world.sim.RunFrames(2);
  s.Open();
  // Long enough for both the rest of the close slide and a full open slide, so a close that was
  // still pending would have shown itself by now.
  world.sim.RunSeconds(0.5);
  EXPECT_TRUE(s.IsOpen());
  EXPECT_NEAR(s.panel()->rectTransform()->anchoredPosition().y, 0.0f, 1e-3);
}

TEST_F(MediatorTest, FadeStyleFadesTheAlphaGroupAndClosesItselfAfterItsTime) {
  TestScreen s;
  // Fade in for 0.2 s, show for 1 s, fade out for 0.2 s. The show time counts from Open: 1.1 s
  // after it the alpha is already falling, and by 1.4 s the screen is closed without any call to
  // Close.
  auto style = std::make_unique<CMediatorFadeStyle>(&s, 0.2f, 1.0f, 0.2f);
  // Taken before the move, which hands the style to the screen but leaves the object at the same
  // address.
  CMediatorFadeStyle* fade = style.get();
  s.SetStyle(std::move(style));
  Load(s);
  s.SetStyleRoot(s.panel()->rectTransform());
  ASSERT_TRUE(fade->m_Canvas);
  EXPECT_FLOAT_EQ(fade->m_Canvas->alpha(), 0.0f);
  s.Open();
  world.sim.RunSeconds(0.3);
  EXPECT_NEAR(fade->m_Canvas->alpha(), 1.0f, 1e-4);
  EXPECT_TRUE(s.IsOpen());
  world.sim.RunSeconds(0.8);  // shown for 1 s in all, then it fades itself out
  EXPECT_LT(fade->m_Canvas->alpha(), 1.0f);
  EXPECT_TRUE(fade->m_bClosing);
  world.sim.RunSeconds(0.3);
  EXPECT_EQ(s.State(), eBaseMediatorState::Close);
  EXPECT_NEAR(fade->m_Canvas->alpha(), 0.0f, 1e-4);
}

TEST_F(MediatorTest, PunchStyleClosesWhenThePunchEndsAndLeavesTheScaleAtRest) {
  TestScreen s;
  s.SetStyle(std::make_unique<CMediatorPunchScaleStyle>(&s));
  Load(s);
  s.Open();
  EXPECT_TRUE(s.IsOpen());
  world.sim.RunFrames(3);
  s.Close();  // interrupts the opening punch
  EXPECT_EQ(s.State(), eBaseMediatorState::Closing);
  // Without a return to rest at the end, the panel would keep whatever scale the interrupted punch
  // had reached.
  world.sim.RunSeconds(0.35);
  EXPECT_EQ(s.State(), eBaseMediatorState::Close);
  eng::Vec3 scale = s.panel()->rectTransform()->localScale();
  EXPECT_NEAR(scale.x, 1.0f, 1e-4);
  EXPECT_NEAR(scale.y, 1.0f, 1e-4);
}

TEST_F(MediatorTest, CloseAllClosesOnlyOpenScreensAndThroughTheirStyle) {
  TestScreen a("Panel_Test");
  world.WritePanel("Panel_Other", R"({"name": "Panel_Other"})");
  TestScreen b("Panel_Other");
  b.SetStyle(std::make_unique<CMediatorMovementStyle>(&b, eng::Vec3(0), eng::Vec3(0, -1920, 0), 0.2f, 0.2f));
  Load(a);
  Load(b);
  // Only b is opened, so CloseAllWnd meets one closed and one open screen.
  b.Open();
  world.ui->CloseAllWnd();
  EXPECT_EQ(a.State(), eBaseMediatorState::Close);  // was closed: left alone, no Closing detour
  EXPECT_EQ(b.State(), eBaseMediatorState::Closing);
  world.sim.RunSeconds(0.3);
  EXPECT_EQ(b.State(), eBaseMediatorState::Close);
}

TEST_F(MediatorTest, DestroyAllUnregistersAndASecondScreenOfTheSameNameNeverReplacesTheFirst) {
  TestScreen first;
  TestScreen second;
  Load(first);
  Load(second);
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Test"), &first);
  EXPECT_NE(second.panel(), nullptr);
  // Removing the second screen must not take out the entry of the first, although both have the
  // same name.
  second.DestroyAll();
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Test"), &first);
  first.Open();
  // This reference turns false once the panel object is destroyed, which is checked after a tick.
  // The first screen is destroyed while open, so it must leave the open list as well.
  eng::ObjectRef<eng::GameObject> panel(first.Panelobj());
  first.DestroyAll();
  world.Tick();
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Test"), nullptr);
  EXPECT_EQ(first.State(), eBaseMediatorState::NotLoad);
  EXPECT_TRUE(world.ui->openList().empty());
  EXPECT_FALSE(panel);
}

TEST_F(MediatorTest, AScreenDestroyedWhileItsPanelLoadsNeverReceivesIt) {
  auto s = std::make_unique<TestScreen>();
  s->PreloadUI();
  s.reset();  // the screen's scene ended before the package arrived
  // Ten ticks give the package time to arrive; its completion must neither reach the deleted
  // screen nor register it.
  world.Tick(10);
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Test"), nullptr);
}

TEST_F(MediatorTest, AScreenThatClosesItselfInItsStepLeavesTheNextScreenItsStep) {
  TestScreen a, b, c;
  for (TestScreen* s : {&a, &b, &c}) Load(*s);
  for (TestScreen* s : {&a, &b, &c}) s->Open();
  // The default style closes at once, so a leaves the open list while the manager is walking it.
  // In a plain walk by index b would slide into a's place and miss its step.
  a.onStep = [&] { a.Close(); };
  // Called directly instead of through a tick, so that exactly one step is counted. All three
  // screens are stepped although they share one name: steps follow the open list, not the
  // registry.
  world.ui->Update();
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 1) << "the screen after the closed one keeps its step this frame";
  EXPECT_EQ(c.updates, 1);
  world.ui->Update();
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 2);
}

TEST_F(MediatorTest, AScreenClosedOrDeletedByAnEarlierStepIsNotSteppedAfterItWent) {
  TestScreen a, c, d, opened;
  // Held by pointer so that a's step can delete it in the middle of the walk.
  auto b = std::make_unique<TestScreen>();
  for (TestScreen* s : {&a, b.get(), &c, &d, &opened}) Load(*s);
  for (TestScreen* s : {&a, b.get(), &c, &d}) s->Open();
  // The open order is a, b, c, d. While a is stepped, b is deleted, c closes and a new screen
  // joins, yet d must still get its one step in this update.
  a.onStep = [&] {
    b.reset();      // its scene ended
    c.Close();      // closed before its turn
    opened.Open();  // takes its first step next frame
  };
  world.ui->Update();
  EXPECT_EQ(c.updates, 0);
  EXPECT_EQ(d.updates, 1);
  EXPECT_EQ(opened.updates, 0);
  world.ui->Update();
  EXPECT_EQ(c.updates, 0);
  EXPECT_EQ(d.updates, 2);
  EXPECT_EQ(opened.updates, 1);
}

TEST_F(MediatorTest, ARegisteredNameUnderAnotherScreenClassAnswersNull) {
  TestScreen s;
  Load(s);
  // The name is found but the class does not match, so the answer is null and not a pointer of the
  // wrong type; an unknown name gives null too.
  EXPECT_EQ(world.ui->GetMediator<LoadingUI>("Panel_Test"), nullptr);
  EXPECT_EQ(world.ui->GetMediator<TestScreen>("Panel_Nothing"), nullptr);
}

}  // namespace
