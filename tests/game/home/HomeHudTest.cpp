// The home HUD and the locked-stage notice on their real panels: what binding does once (hidden Ads, the
// character, the counters and the analytics), a stage's title, colour, apples and course list (tutorial
// courses left out, numbers, apple digits, medals, pictures), a stage without courses, the course taps
// for an open and a closed stage, and the notice's texts, buttons and languages.
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CHomeCourseComponent.h"
#include "game/screens/home/CHomeLogicController.h"
#include "game/screens/home/CHomeSceneVM.h"
#include "game/screens/home/CInfomationStageLockedVM.h"
#include "game/services/AnalyticsID.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CUIAtlasCache.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/util/Utility.h"
#include "tests/game/home/HomeWorld.h"

using namespace mossgrove;

namespace {

void ExpectColor(eng::Color c, const char* hex, float alpha = 1.0f) {
  eng::Color want = Utility::HexToColor(hex);
  EXPECT_NEAR(c.r, want.r, 1e-3f) << hex;
  EXPECT_NEAR(c.g, want.g, 1e-3f) << hex;
  EXPECT_NEAR(c.b, want.b, 1e-3f) << hex;
  EXPECT_NEAR(c.a, alpha, 1e-3f) << hex;
}

class HomeHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.HasData()) << "no built data folder at " << mtest::BuiltDataDir();
    Data& p = world.Player();
    p.Apple = 12;
    p.Medal = 4;
    p.StageClearID = 2;
    p.LastSelectedStage = 1;
    p.selectedIndexCharacter = 1;
    p.Stages.GetStage(1)->AppleCollect = 19;
    p.Stages.GetCourse(11)->AppleCollected = 7;
    p.Stages.GetCourse(12)->AppleCollected = 12;
    p.Stages.GetCourse(12)->MedalCollected = {eMedal::Blue, eMedal::Red};
    // The item template the course list copies.
    ASSERT_TRUE(world.TickUntil(
        [] { return LoadHelper::InMemory(UITool::GetComponentRelativePath("Component_Course_UI")); }));
    hud.PreloadUI();
    notice.PreloadUI();
    ASSERT_TRUE(world.TickUntil([&] { return hud.bLoaded && notice.bLoaded; }));
    // The cube loads from the HUD's binding and then shows the stage last chosen.
    ASSERT_TRUE(world.TickUntil([&] { return hud.stage() == 1; }));
    hud.Open();
    world.Tick(2);
  }
  void TearDown() override {
    hud.DestroyAll();
    notice.DestroyAll();
  }
  CHomeCourseComponent& Item(size_t i) { return *hud.courseList().at(i); }

  home_test::HomeWorld world;
  CHomeSceneVM hud;
  CInfomationStageLockedVM notice;
};

TEST_F(HomeHudTest, BindingHidesAdsShowsTheCharacterAndTheCountsAndLogsTheHome) {
  EXPECT_TRUE(hud.IsOpen());
  EXPECT_FALSE(hud.adsButton()->Active());
  EXPECT_FALSE(hud.character(1)->Active());
  EXPECT_TRUE(hud.character(2)->Active());
  EXPECT_FALSE(hud.character(3)->Active());
  EXPECT_EQ(hud.appleAmountText()->Content(), "12");
  EXPECT_EQ(hud.medalAmountText()->Content(), "4");
  world.Player().AddApple(3);  // the counters follow the player's change stream
  EXPECT_EQ(hud.appleAmountText()->Content(), "15");
  const auto& events = world.analytics->events;
  auto splash = std::find(events.begin(), events.end(), AnalyticsID::Splash);
  ASSERT_NE(splash, events.end());
  ASSERT_NE(splash + 1, events.end());
  EXPECT_EQ(*(splash + 1), AnalyticsID::H1_Home);
  EXPECT_TRUE(world.TickUntil([&] { return world.Plays("BGM_01") == 1; }));
  ASSERT_EQ(hud.courseList().size(), 6u);
}

TEST_F(HomeHudTest, AStageShowsItsTitleColourApplesAndItsRegularCoursesInTableOrder) {
  hud.SetStage(1);
  EXPECT_EQ(hud.stageNumText()->Content(), "Stage 1");
  EXPECT_EQ(hud.stageAppleAmountText()->Content(), "19");
  ExpectColor(hud.bubbleStage()->image()->color(), "B4DD43");
  ExpectColor(hud.stageAppleAmountText()->Text()->color(), "B4DD43");
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(Item(i).course());
    EXPECT_EQ(Item(i).course()->id, 11 + i);  // the tutorial course 1 of this stage is not listed
    EXPECT_TRUE(Item(i).panel()->ElementObj()->activeSelf());
  }
  CHomeCourseComponent& fifth = Item(4);
  EXPECT_EQ(fifth.courseNum()->Content(), "5");
  ExpectColor(fifth.courseNum()->Text()->color(), "E6F47D", 0.8f);
  EXPECT_EQ(fifth.courseNum()->Text()->fontSize(), 80);
  // Apples: 7 shows alone, 12 shows its two digits.
  EXPECT_EQ(Item(0).courseAppleAmount1()->Content(), "7");
  EXPECT_EQ(Item(0).courseAppleAmount2()->Content(), "");
  EXPECT_EQ(Item(1).courseAppleAmount1()->Content(), "2");
  EXPECT_EQ(Item(1).courseAppleAmount2()->Content(), "1");
  // Medals as held.
  EXPECT_TRUE(Item(1).medal(1)->Active());
  EXPECT_FALSE(Item(1).medal(2)->Active());
  EXPECT_TRUE(Item(1).medal(3)->Active());
  for (int m = 1; m <= 3; ++m) EXPECT_FALSE(Item(0).medal(m)->Active());
  // The pictures arrive: the card on the item's root, the small picture in "(Image)Course".
  ASSERT_TRUE(world.TickUntil([&] {
    auto bg = Item(2).imgBackground()->sprite();
    auto pic = Item(2).imgCourse()->image()->sprite();
    return bg && pic && bg->name() == "Course_13" && pic->name() == "Home_13";
  }));
  ASSERT_TRUE(world.TickUntil([&] {
    auto apple = hud.stageApple()->image()->sprite();
    return apple && apple->name() == "Apple_1";
  }));

  hud.SetStage(3);  // one regular course, after a tutorial one
  EXPECT_EQ(hud.stageNumText()->Content(), "Stage 3");
  ExpectColor(hud.bubbleStage()->image()->color(), "F99D30");
  ASSERT_TRUE(Item(0).course());
  EXPECT_EQ(Item(0).course()->id, 35u);
  EXPECT_EQ(Item(0).courseNum()->Content(), "5");
  ExpectColor(Item(0).courseNum()->Text()->color(), "F99D30", 0.8f);
  for (size_t i = 1; i < 6; ++i) {
    EXPECT_FALSE(Item(i).course());
    EXPECT_FALSE(Item(i).panel()->ElementObj()->activeSelf());
  }
}

// The course pictures are drawn for a 1080 x 1920 screen. On a window half that size they are stored at
// half size, and so is the home atlas; the cards are laid out exactly as on the full-size window.
TEST_F(HomeHudTest, OnAHalfSizeWindowTheCoursePicturesAreStoredAtHalfSizeAndTheCardsKeepTheirLayout) {
  struct ScreenBack {
    ~ScreenBack() { eng::Screen::Reset(); }
  } back;
  eng::Screen::SetSize(1080, 1920);
  hud.SetStage(1);
  CHomeCourseComponent& item = Item(2);
  ASSERT_TRUE(world.TickUntil([&] {
    auto bg = item.imgBackground()->sprite();
    auto pic = item.imgCourse()->image()->sprite();
    return bg && pic && bg->name() == "Course_13" && pic->name() == "Home_13";
  }));
  const std::shared_ptr<eng::Sprite> card = item.imgBackground()->sprite();
  const std::shared_ptr<eng::Sprite> picture = item.imgCourse()->image()->sprite();
  const eng::Texture& cardPixels = *card->texture();
  const eng::Texture& picturePixels = *picture->texture();
  ASSERT_EQ(cardPixels.storedWidth(), cardPixels.width());
  const eng::Rect cardRect = item.imgBackground()->rectTransform()->rect();
  const eng::Rect pictureRect = item.imgCourse()->image()->rectTransform()->rect();
  const eng::Rect cardSprite = card->rect(), pictureSprite = picture->rect();
  // A nine-slice sprite of the home atlas: the atlas halves too, its rectangle and border stay.
  const std::shared_ptr<eng::Sprite> pill = CUIAtlasCache::Find("Home/Pill");
  ASSERT_TRUE(pill);
  const eng::Rect pillRect = pill->rect();
  const eng::Vec4 pillBorder = pill->border();
  EXPECT_EQ(pill->texture()->storedWidth(), pill->texture()->width());

  eng::Screen::SetSize(540, 960);
  world.Tick(2);
  EXPECT_EQ(pill->texture()->storedWidth(), pill->texture()->width() / 2);
  EXPECT_EQ(pill->texture()->storedHeight(), pill->texture()->height() / 2);
  EXPECT_EQ(pill->rect(), pillRect);
  EXPECT_EQ(pill->border(), pillBorder);
  EXPECT_EQ(
      pill->uvRect(),
      (eng::Rect{pillRect.x / pill->texture()->width(), pillRect.y / pill->texture()->height(),
                 pillRect.width / pill->texture()->width(), pillRect.height / pill->texture()->height()}));
  for (const eng::Texture* t : {&cardPixels, &picturePixels}) {
    EXPECT_EQ(t->storedWidth(), (t->width() + 1) / 2) << t->name();
    EXPECT_EQ(t->storedHeight(), (t->height() + 1) / 2) << t->name();
    EXPECT_EQ(t->pixels().size(), static_cast<size_t>(t->storedWidth()) * t->storedHeight() * 4) << t->name();
  }
  EXPECT_EQ(cardPixels.width(), 300);
  EXPECT_EQ(item.imgBackground()->sprite(), card);
  EXPECT_EQ(card->rect(), cardSprite);
  EXPECT_EQ(picture->rect(), pictureSprite);
  EXPECT_EQ(item.imgBackground()->rectTransform()->rect(), cardRect);
  EXPECT_EQ(item.imgCourse()->image()->rectTransform()->rect(), pictureRect);
}

TEST_F(HomeHudTest, ACourseTapStartsAnOpenCourseAndShowsTheNoticeForAClosedStage) {
  hud.SetStage(3);  // StageClearID is 2
  Item(0).OnCourseClick();
  ASSERT_TRUE(world.TickUntil([&] { return notice.IsOpen(); }));
  EXPECT_EQ(notice.stageText()->Content(), "Stage 3");
  EXPECT_EQ(notice.appleAmountText()->Content(), "12");
  EXPECT_EQ(notice.appleRequiredText()->Content(), "/20");
  EXPECT_EQ(world.Events(AnalyticsID::H_2_5_Tab_CloseCourse), 1);
  EXPECT_EQ(world.sceneManager->loads, 0);
  Item(3).OnCourseClick();  // an item without a course does nothing
  EXPECT_EQ(world.sceneManager->loads, 0);

  hud.SetStage(2);
  Item(3).OnCourseClick();
  EXPECT_EQ(world.Events(AnalyticsID::H_2_4_Tab_OpenCourse), 1);
  EXPECT_EQ(CStageCourseModel::CourseID, 24u);
  EXPECT_EQ(world.sceneManager->loads, 1);
  EXPECT_EQ(world.sceneManager->last, eSceneType::GAME);
  EXPECT_TRUE(world.TickUntil([&] { return world.Plays("SE_02") == 1; }));
}

TEST_F(HomeHudTest, TheNoticeClosesWithEitherButtonAndSpeaksThePlayersLanguage) {
  auto message = [&](const char* lang) {
    return notice.Panelobj()->transform()->Find(std::string("Card/(Text)Message_") + lang)->gameObject();
  };
  notice.Open(2);
  ASSERT_TRUE(world.TickUntil([&] { return notice.IsOpen(); }));
  EXPECT_TRUE(message("EN")->activeSelf());
  EXPECT_FALSE(message("JP")->activeSelf());
  world.Player().SetLangauge(eLanguage::Japanese);
  EXPECT_FALSE(message("EN")->activeSelf());
  EXPECT_TRUE(message("JP")->activeSelf());
  notice.panel()->GetElement<ButtonUI>("(Button)OK")->Button()->Press();
  ASSERT_TRUE(world.TickUntil([&] { return notice.State() == eBaseMediatorState::Close; }));
  notice.Open(2);
  ASSERT_TRUE(world.TickUntil([&] { return notice.IsOpen(); }));
  notice.panel()->GetElement<ButtonUI>("(Button)Close")->Button()->Press();
  ASSERT_TRUE(world.TickUntil([&] { return notice.State() == eBaseMediatorState::Close; }));
  EXPECT_TRUE(world.TickUntil([&] { return world.Plays("SE_01") == 2; }));
}

}  // namespace
