// Ray casts in drawing order and the pointer events: presses, clicks, drags with capture, the
// pointer-over-UI answer by finger id, and the controls (button, toggle, slider) on top of them.
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/input/InputFrame.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

std::vector<std::string> g_log;

// Takes every pointer event and writes "<object>:<event>" to the log.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { Log("down"); }
  void OnPointerUp(const PointerEventData&) override { Log("up"); }
  void OnPointerClick(const PointerEventData&) override { Log("click"); }
  void OnBeginDrag(const PointerEventData&) override { Log("begin"); }
  void OnDrag(const PointerEventData& e) override {
    Log("drag");
    lastDrag = e.position;
  }
  void OnEndDrag(const PointerEventData&) override { Log("end"); }
  Vec2 lastDrag{0.0f};

 private:
  void Log(const char* what) { g_log.push_back(gameObject()->name() + ":" + what); }
};

// Takes only drags (a scrolling strip): presses and clicks are not its business.
class DragOnly : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":begin"); }
  void OnDrag(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":drag"); }
  void OnEndDrag(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":end"); }
};

// Takes presses and clicks only (a button beside a drag taker).
class PressOnly : public Behaviour,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":down"); }
  void OnPointerUp(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":up"); }
  void OnPointerClick(const PointerEventData&) override { g_log.push_back(gameObject()->name() + ":click"); }
};

class Events : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_log.clear();
    canvas = UiFactory::CreateCanvas("Canvas");
  }
  void Frame(std::vector<PointerSample> samples) {
    sim.RunFrames(1);
    es.Process(samples);
  }
  void Tap(Vec2 p, int id = 0) {
    Frame({{id, p, PointerPhase::Began}});
    Frame({{id, p, PointerPhase::Ended}});
  }
  // Press at `from`, move in steps to `to`, lift there.
  void Swipe(Vec2 from, Vec2 to, int steps = 4, int id = 0) {
    Frame({{id, from, PointerPhase::Began}});
    for (int i = 1; i <= steps; ++i)
      Frame({{id, from + (to - from) * (float(i) / steps), PointerPhase::Moved}});
    Frame({{id, to, PointerPhase::Ended}});
  }
  Canvas* canvas = nullptr;
  EventSystem es;
};

TEST_F(Events, RaycastsFindTheTopmostGraphicInDrawingOrderAcrossCanvases) {
  GameObject* back = Box("Back", canvas->transform(), Vec2(0), Vec2(600, 600));
  GameObject* front = Box("Front", canvas->transform(), Vec2(0), Vec2(300, 300));
  GameObject* child =
      Box("Child", back->transform(), Vec2(0), Vec2(100, 100));  // under Front: Back draws first
  const Vec2 centre(270, 480);
  auto hits = UiRaycaster::RaycastAll(centre);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject.get(), front);
  EXPECT_EQ(hits[1].gameObject.get(), child);
  EXPECT_EQ(hits[2].gameObject.get(), back);
  // The topmost hit alone is the first of them, with the same drawing depth.
  const RaycastResult first = UiRaycaster::Raycast(centre);
  EXPECT_EQ(first.gameObject.get(), front);
  EXPECT_EQ(first.depth, hits[0].depth);
  EXPECT_EQ(UiRaycaster::Raycast(Vec2(270 - 120, 480)).depth,
            UiRaycaster::RaycastAll(Vec2(270 - 120, 480))[0].depth);

  // A canvas with a higher sorting order is above, even if made first or drawn with fewer elements.
  Canvas* top = UiFactory::CreateCanvas("Top", 10);
  GameObject* popup = Box("Popup", top->transform(), Vec2(0), Vec2(50, 50));
  EXPECT_EQ(UiRaycaster::Raycast(centre).gameObject.get(), popup);
  top->SetSortingOrder(-1);
  EXPECT_EQ(UiRaycaster::Raycast(centre).gameObject.get(), front);

  // What does not take ray casts is passed by: not a target, disabled, inactive, under a group that lets
  // casts through.
  front->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(UiRaycaster::Raycast(centre).gameObject.get(), child);
  child->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(UiRaycaster::Raycast(centre).gameObject.get(), back);
  back->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_EQ(UiRaycaster::Raycast(centre).gameObject.get(), popup);
  top->gameObject()->SetActive(false);
  EXPECT_FALSE(UiRaycaster::Raycast(centre).isValid());
}

TEST_F(Events, ATapClicksTheNearestTakerAboveTheHitLabel) {
  GameObject* button = Box("Button", canvas->transform(), Vec2(0), Vec2(300, 140));
  button->AddComponent<PressOnly>();
  GameObject* label = UiFactory::CreateStretched("Label", button->transform());
  label->AddComponent<Text>()->SetRaycastTarget(true);  // the hit lands on the label, which takes nothing
  ASSERT_EQ(UiRaycaster::Raycast(Vec2(270, 480)).gameObject.get(), label);
  Tap(Vec2(270, 480));
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));

  // Released off the button: up, but no click.
  g_log.clear();
  Frame({{0, Vec2(270, 480), PointerPhase::Began}});
  Frame({{0, Vec2(20, 20), PointerPhase::Ended}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button:down", "Button:up"}));

  // Cancelled by the system: no click either.
  g_log.clear();
  Frame({{0, Vec2(270, 480), PointerPhase::Began}});
  Frame({{0, Vec2(270, 480), PointerPhase::Canceled}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button:down", "Button:up"}));

  // A finger that vanishes from the input without a lift is cancelled as well.
  g_log.clear();
  Frame({{0, Vec2(270, 480), PointerPhase::Began}});
  Frame({});
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button:down", "Button:up"}));
}

TEST_F(Events, ADragBeginsPastTheThresholdAndStaysWithItsTakerUntilRelease) {
  GameObject* item = Box("Item", canvas->transform(), Vec2(0), Vec2(140, 140));
  auto* rec = item->AddComponent<Recorder>();
  GameObject* other = Box("Other", canvas->transform(), Vec2(0, 600), Vec2(300, 300));
  other->AddComponent<Recorder>();

  // 6 pixels is not a drag yet; 30 is. Then the finger leaves the item and the drag follows it.
  Frame({{0, Vec2(270, 480), PointerPhase::Began}});
  Frame({{0, Vec2(276, 480), PointerPhase::Moved}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"Item:down"}));
  Frame({{0, Vec2(300, 480), PointerPhase::Moved}});
  Frame({{0, Vec2(270, 780), PointerPhase::Moved}});       // over Other now
  Frame({{0, Vec2(270, 780), PointerPhase::Stationary}});  // not moving: no drag call
  Frame({{0, Vec2(270, 790), PointerPhase::Ended}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"Item:down", "Item:begin", "Item:drag", "Item:drag", "Item:drag",
                                             "Item:up", "Item:end"}));
  EXPECT_EQ(rec->lastDrag, Vec2(270, 790)) << "the lift's last movement is dragged too";
}

TEST_F(Events, ADragTakenByAnAncestorEndsThePressWithoutAClick) {
  // A strip that scrolls by drags holds a button that takes presses and clicks.
  GameObject* strip = Box("Strip", canvas->transform(), Vec2(0), Vec2(1000, 400));
  strip->AddComponent<DragOnly>();
  GameObject* button = Box("Button", strip->transform(), Vec2(0), Vec2(200, 140));
  button->AddComponent<PressOnly>();
  Swipe(Vec2(270, 480), Vec2(170, 480));
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button:down", "Strip:begin", "Button:up", "Strip:drag",
                                             "Strip:drag", "Strip:drag", "Strip:drag", "Strip:end"}));
  // A plain tap on the button still clicks it.
  g_log.clear();
  Tap(Vec2(270, 480));
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(Events, PointerOverUiIsAnsweredPerFingerUntilTheFrameAfterTheLift) {
  Box("Hud", canvas->transform(), Vec2(0, -800), Vec2(1080, 300));  // a bar at the bottom
  const Vec2 onHud(270, 60), onBoard(270, 600);
  Frame({{0, onHud, PointerPhase::Began}, {1, onBoard, PointerPhase::Began}});
  EXPECT_TRUE(es.IsPointerOverGameObject(0));
  EXPECT_FALSE(es.IsPointerOverGameObject(1));
  EXPECT_FALSE(es.IsPointerOverGameObject(7)) << "an unknown finger is over nothing";
  // Finger 0 slides onto the board: answered where it is now.
  Frame({{0, onBoard, PointerPhase::Moved}, {1, onHud, PointerPhase::Moved}});
  EXPECT_FALSE(es.IsPointerOverGameObject(0));
  EXPECT_TRUE(es.IsPointerOverGameObject(1));
  // Lifted over the bar: still over UI in the lift's frame (the board must not take that lift) ...
  Frame({{0, onBoard, PointerPhase::Stationary}, {1, onHud, PointerPhase::Ended}});
  EXPECT_TRUE(es.IsPointerOverGameObject(1));
  // ... and gone in the next.
  Frame({{0, onBoard, PointerPhase::Stationary}});
  EXPECT_FALSE(es.IsPointerOverGameObject(1));
}

TEST_F(Events, ButtonsClickOnlyWhileInteractable) {
  GameObject* go = Box("(Button)OK", canvas->transform(), Vec2(0), Vec2(300, 140));
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  DisposableGroup subs;
  button->OnClickAsObservable().Subscribe([&](const Unit&) { ++clicks; }, subs);
  Tap(Vec2(270, 480));
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap(Vec2(270, 480));
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  auto* group = go->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Tap(Vec2(270, 480));
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(clicks, 1) << "a group that is not interactable stops the button";
  group->SetInteractable(true);
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 2);
  subs.Dispose();
  Tap(Vec2(270, 480));
  EXPECT_EQ(clicks, 2);
}

TEST_F(Events, AClickObserverMayFreeTheButtonAtOnce) {
  // A screen whose close frees its panel now: the button's click stream is gone while it delivers.
  GameObject* go = Box("(Button)Close", canvas->transform(), Vec2(0), Vec2(300, 140));
  auto* button = go->AddComponent<Button>();
  go->AddComponent<PressOnly>();
  ObjectRef<GameObject> ref(go);
  std::vector<std::string> heard;
  DisposableGroup subs;
  button->OnClickAsObservable().Subscribe(
      [&](const Unit&) {
        heard.push_back("closing");
        DestroyImmediate(ref.get());
      },
      subs);
  button->OnClickAsObservable().Subscribe([&](const Unit&) { heard.push_back("after"); }, subs);
  Tap(Vec2(270, 480));
  EXPECT_FALSE(ref);
  EXPECT_EQ(heard, std::vector<std::string>{"closing"});
  // The press taker beside the button lost its object with it: it got the down and up, no click.
  EXPECT_EQ(g_log, (std::vector<std::string>{"(Button)Close:down", "(Button)Close:up"}));
  Tap(Vec2(270, 480));
  EXPECT_EQ(heard, std::vector<std::string>{"closing"});
}

// Takes drags and, when a press makes it the drag target, adds helpers to its own object.
class GrowsOnPotentialDrag : public Behaviour, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  void OnInitializePotentialDrag(PointerEventData&) override {
    g_log.push_back("init");
    for (int i = 0; i < 8; ++i) gameObject()->AddComponent<PressOnly>()->SetEnabled(false);
  }
  void OnDrag(const PointerEventData&) override { g_log.push_back("drag"); }
};

TEST_F(Events, ADragTargetMayAddComponentsWhenAPressFindsIt) {
  GameObject* strip =
      UiFactory::CreateElement("Strip", canvas->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(300, 300));
  strip->AddComponent<GrowsOnPotentialDrag>();
  strip->AddComponent<Image>();  // after the taker: the press goes on past it through the components
  Swipe(Vec2(270, 480), Vec2(270, 560), 2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"init", "drag", "drag"}));
  EXPECT_EQ(strip->GetComponents<PressOnly>().size(), 8u);
}

TEST_F(Events, ButtonsShowPressedAndDisabledStatesOnTheirGraphic) {
  GameObject* go = Box("(Button)Tint", canvas->transform(), Vec2(0), Vec2(300, 140));
  auto* button = go->AddComponent<Button>();
  auto* img = go->GetComponent<Image>();
  sim.RunFrames(1);  // awake: the button takes its own image as target
  ASSERT_EQ(button->targetGraphic(), img);
  Frame({{0, Vec2(270, 480), PointerPhase::Began}});
  sim.RunFrames(5);  // the tint fades over 0.1 s of real time
  EXPECT_NEAR(img->tint().r, button->colors().pressedColor.r, 1e-3f);
  Frame({{0, Vec2(270, 480), PointerPhase::Ended}});
  sim.RunFrames(5);
  EXPECT_NEAR(img->tint().r, 1.0f, 1e-3f);
  button->SetInteractable(false);
  sim.RunFrames(5);
  EXPECT_NEAR(img->tint().a, button->colors().disabledColor.a, 1e-3f);

  // Sprite swap: the pressed sprite shows while held, and only then.
  GameObject* sw = Box("(Button)Swap", canvas->transform(), Vec2(0, 600), Vec2(300, 140));
  auto* swap = sw->AddComponent<Button>();
  auto pressed = std::make_shared<Sprite>(Texture::White());
  swap->SetTransition(Transition::SpriteSwap);
  swap->SetSpriteState(SpriteState{nullptr, pressed, nullptr});
  sim.RunFrames(1);
  Frame({{0, Centre(sw), PointerPhase::Began}});
  EXPECT_EQ(sw->GetComponent<Image>()->activeSprite(), pressed);
  Frame({{0, Centre(sw), PointerPhase::Ended}});
  EXPECT_EQ(sw->GetComponent<Image>()->overrideSprite(), nullptr);
}

TEST_F(Events, TogglesFlipOnClickAndSlidersFollowTheFinger) {
  GameObject* tg = Box("(Toggle)Sound", canvas->transform(), Vec2(0, 500), Vec2(140, 140));
  GameObject* check = Box("Check", tg->transform(), Vec2(0), Vec2(100, 100));
  auto* toggle = tg->AddComponent<Toggle>();
  toggle->SetGraphic(check->GetComponent<Image>());
  std::vector<bool> seen;
  DisposableGroup subs;
  toggle->OnValueChangedAsObservable().Subscribe([&](const bool& on) { seen.push_back(on); }, subs);
  Tap(Centre(tg));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(check->GetComponent<Image>()->fadeAlpha(), 0.0f);
  Tap(Centre(tg));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  // A slider 800 units wide (400 pixels) from 0 to 10 in whole numbers, with a fill.
  GameObject* sl = Box("(Slider)Volume", canvas->transform(), Vec2(0, -300), Vec2(800, 60));
  GameObject* area = UiFactory::CreateStretched("Fill Area", sl->transform());
  GameObject* fill = UiFactory::CreateStretched("Fill", area->transform());
  auto* slider = sl->AddComponent<Slider>();
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  slider->SetFillRect(Rt(fill));
  std::vector<float> values;
  slider->OnValueChangedAsObservable().Subscribe([&](const float& v) { values.push_back(v); }, subs);
  const float y = Centre(sl).y;
  // Press at a quarter (a jump), drag to three quarters (no threshold for sliders), past the end.
  Frame({{0, Vec2(70 + 100, y), PointerPhase::Began}});
  EXPECT_EQ(slider->value(), 3.0f);  // 2.5 rounds to a whole number
  Frame({{0, Vec2(70 + 302, y), PointerPhase::Moved}});
  EXPECT_EQ(slider->value(), 8.0f);
  EXPECT_NEAR(Rt(fill)->anchorMax().x, 0.8f, 1e-5f);
  Frame({{0, Vec2(600, y), PointerPhase::Moved}});
  Frame({{0, Vec2(600, y), PointerPhase::Ended}});
  EXPECT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
  slider->SetValueWithoutNotify(1);
  EXPECT_EQ(values.size(), 3u);
}

TEST_F(Events, MaskedOverlayLetsTapsThroughItsHolesOnly) {
  GameObject* under = Box("Under", canvas->transform(), Vec2(0), Vec2(1080, 1920));
  under->AddComponent<Recorder>();
  GameObject* overlay = UiFactory::CreateStretched("(Image)Masked", canvas->transform());
  overlay->AddComponent<Image>()->SetMaskRole(MaskRole::Masked);
  overlay->AddComponent<Recorder>();
  GameObject* hole = Box("(Image)Mask1", canvas->transform(), Vec2(-200, 400), Vec2(200, 200));
  hole->GetComponent<Image>()->SetMaskRole(MaskRole::Hole);
  Tap(Centre(hole));
  EXPECT_EQ(g_log, (std::vector<std::string>{"Under:down", "Under:up", "Under:click"}));
  g_log.clear();
  Tap(Vec2(400, 200));
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"(Image)Masked:down", "(Image)Masked:up", "(Image)Masked:click"}));
}

TEST_F(Events, TouchesAndTheMouseComeFromTheInputFrame) {
  InputFrame f;
  f.touches.push_back(Touch{2, Vec2(10, 20), Vec2(0), TouchPhase::Began});
  f.touches.push_back(Touch{0, Vec2(30, 40), Vec2(1, 0), TouchPhase::Moved});
  f.mouse.position = Vec2(5, 6);
  f.mouse.pressed[0] = f.mouse.released[0] = true;  // a click shorter than a frame
  bool pending = false;
  auto s = EventSystem::SamplesFrom(f, true, pending);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].id, 2);
  EXPECT_EQ(s[0].phase, PointerPhase::Began);
  EXPECT_EQ(s[1].phase, PointerPhase::Moved);
  EXPECT_EQ(s[2].id, PointerEventData::kMouseId);
  EXPECT_EQ(s[2].phase, PointerPhase::Began);
  InputFrame next;
  s = EventSystem::SamplesFrom(next, true, pending);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].phase, PointerPhase::Ended) << "the short click's release comes in the next frame";
  s = EventSystem::SamplesFrom(next, true, pending);
  EXPECT_EQ(s[0].phase, PointerPhase::Hover);
  EXPECT_TRUE(EventSystem::SamplesFrom(next, false, pending).empty());
}

}  // namespace
