// The clear rating: apples for new routes up to the course's cap, the three medals and the order of the
// statuses, tutorial courses and routes run before, as a table of cases over one course record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/battle/CClearHandler.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/util/GameState.h"

using namespace mossgrove;
using S = eClearStatus;
using Route = std::vector<uint32_t>;

namespace {

// One row of the rating table. The defaults describe a course whose medals are out of reach for
// short routes, so a row names only what its rule needs. C++ designated initialisers must follow
// declaration order, so moving a field here breaks the rows that name it out of turn.
struct RatingCase {
  // Doubles as the test's name suffix, so it must be unique in the table and hold only characters
  // that gtest accepts in a name.
  const char* name;
  // The course: its table values and what the record already holds.
  int32_t longestRoad = 9;
  // The number of stored routes at which Red is due. The rows tie Red to reaching this count
  // exactly: "The45thAppleIsStillGiven" goes from 44 to 45 routes with the default 10 and expects
  // no Red.
  int32_t maxPattern = 10;
  // Any value but 0 makes SetUp put course 1 in place of kCourse.
  uint32_t tutorialID = 0;
  std::vector<Route> storedRoutes = {};
  // Set on its own when apples and routes must differ: with 3 stored routes and 45 apples the next
  // new route is still stored, as the fourth, but brings no apple.
  int32_t applesBefore = -1;  // -1: one per stored route
  std::vector<eMedal> medalsBefore = {};
  // The run and what it should give.
  Route route = {};
  // Compared as a whole vector, so the order of the statuses counts as well as their presence.
  std::vector<S> expected = {};
  int appleGain = 0;
  // The total after the run, not the increase, so a row with stored routes must count them in.
  size_t routesAfter = 0;
  // The full list in the order of earning, with the medals of medalsBefore still in front.
  std::vector<eMedal> medalsAfter = {};
  // gtest finds this by argument lookup when it prints a parameter; without it a failure would
  // show the struct's raw bytes instead of the row's name.
  friend void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }
};

// Builds n different routes of three ids that differ in the middle one: Routes(2) gives 1-100-9
// and 1-101-9. The middles start at 100, so they can't equal a row's own route, whose ids stay
// below 10.
std::vector<Route> Routes(size_t n) {
  std::vector<Route> out;
  for (uint32_t i = 0; i < n; ++i) out.push_back({1, 100 + i, 9});
  return out;
}

// Sets up the current course and the player record from one row. Both are global state that the
// rating reads, so they are rebuilt for each row and cleared after it.
class ClearRating : public ::testing::TestWithParam<RatingCase> {
 protected:
  static constexpr uint32_t kCourse = 23;  // stage 2, place 3

  void SetUp() override {
    const RatingCase& c = GetParam();
    auto course = std::make_shared<CSV::CSVCourse>();
    // The id here and CourseID below have to name the same course.
    course->id = c.tutorialID ? 1 : kCourse;
    course->StageID = 2;
    course->TutorialID = c.tutorialID;
    course->LongestRoad = c.longestRoad;
    course->MaxPattern = c.maxPattern;
    CStageCourseModel::CourseID = c.tutorialID ? 1 : kCourse;
    CStageCourseModel::courseData = course;
    CStageCourseModel::stageData = std::make_shared<CSV::CSVStage>();

    auto data = std::make_unique<Data>();
    // Must come before Record is called, since it creates the stages and courses that the lookup
    // needs.
    data->CreateFirst(0);
    // Apples start at 17 here and at 30 in the stage, unlike each other and not 0, so a total that
    // is overwritten or added to the wrong counter shows up.
    data->Apple = 17;
    CourseData* record = Record(*data);
    for (const Route& r : c.storedRoutes) record->Pattern.push_back(Pattern{r});
    // Without an explicit count the apples match the routes, as if each stored route had earned
    // one.
    record->AppleCollected = c.applesBefore >= 0 ? c.applesBefore : int32_t(c.storedRoutes.size());
    record->MedalCollected = c.medalsBefore;
    data->Stages.GetStage(2)->AppleCollect = 30;
    // Only the owning pointer moves; the Data object that was filled above stays where it is.
    CPlayerData::Instance()->data = std::move(data);
  }
  void TearDown() override { ResetGameState(); }
  // Looks up course 23 even in the tutorial row, where course 1 is current; that row therefore
  // checks that the record of course 23 stays as it was.
  static CourseData* Record(Data& d) { return d.Stages.GetCourse(kCourse); }
};

TEST_P(ClearRating, GivesTheStatusesAndChangesTheRecordAsTheRulesSay) {
  const RatingCase& c = GetParam();
  Data& data = *CPlayerData::Instance()->data;
  // Copied as a number before the run, because Process changes the record in place.
  const int32_t courseApplesBefore = Record(data)->AppleCollected;
  int changes = 0;
  eng::DisposableGroup group;
  // Subscribed after SetUp has written its values, so only changes made by the run are counted.
  data.OnValueChanged.Subscribe([&](eng::Unit) { ++changes; }, group);

  EXPECT_EQ(CClearHandler::Process(c.route), c.expected);

  const CourseData& record = *Record(data);
  EXPECT_EQ(data.Apple, 17 + c.appleGain);
  EXPECT_EQ(data.Stages.GetStage(2)->AppleCollect, 30 + c.appleGain);
  EXPECT_EQ(record.AppleCollected, courseApplesBefore + c.appleGain);
  // New routes and medals alone raise no notice: the row that earns a missing Purple on a known
  // route expects 0 changes.
  EXPECT_EQ(changes, c.appleGain) << "the record tells its watchers of each apple";
  EXPECT_EQ(record.Pattern.size(), c.routesAfter);
  EXPECT_EQ(record.MedalCollected, c.medalsAfter);
  // A new route goes to the end of the list. The condition also keeps back() off an empty list in
  // the tutorial row, which stores nothing.
  if (c.routesAfter > c.storedRoutes.size()) {
    EXPECT_EQ(record.Pattern.back().Path, c.route);
  }
  // BattleStateTest covers that count: there a clear that earns Purple and Red raises it by one.
  EXPECT_EQ(data.Medal, 0) << "the clear state, not the rating, counts medals";
}

// In the expected lists Normal comes first and only when no medal is earned, then Exists or
// OverApple, then the medals as Blue, Purple, Red. Purple compares the number of ids with
// longestRoad, so 1-2-3-4-9 meets 5, and a known route can still earn it. Blue comes with the
// third stored route. Red needs a newly stored one: with maxPattern 1 and that route already
// known, nothing is earned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearRating,
    ::testing::Values(RatingCase{.name = "FirstClearEarnsAnApple",
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal},
                                 .appleGain = 1,
                                 .routesAfter = 1},
                      RatingCase{.name = "SameRouteAgainEarnsNothing",
                                 .storedRoutes = {{1, 2, 9}},
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal, S::Exists},
                                 .routesAfter = 1},
                      RatingCase{.name = "TheReverseIsAnotherRoute",
                                 .storedRoutes = {{1, 2, 9}},
                                 .route = {9, 2, 1},
                                 .expected = {S::Normal},
                                 .appleGain = 1,
                                 .routesAfter = 2},
                      RatingCase{.name = "ALongerRouteWithTheSameStartIsAnotherRoute",
                                 .storedRoutes = {{1, 2, 9}},
                                 .route = {1, 2, 9, 4},
                                 .expected = {S::Normal},
                                 .appleGain = 1,
                                 .routesAfter = 2},
                      RatingCase{.name = "ThirdDistinctRouteEarnsBlue",
                                 .storedRoutes = Routes(2),
                                 .route = {1, 5, 9},
                                 .expected = {S::GetMedal1},
                                 .appleGain = 1,
                                 .routesAfter = 3,
                                 .medalsAfter = {eMedal::Blue}},
                      RatingCase{.name = "TheLongestRoadEarnsPurple",
                                 .longestRoad = 5,
                                 .route = {1, 2, 3, 4, 9},
                                 .expected = {S::GetMedal2},
                                 .appleGain = 1,
                                 .routesAfter = 1,
                                 .medalsAfter = {eMedal::Purple}},
                      RatingCase{.name = "TheOnlyRouteBeingTheLongestEarnsPurpleAndRed",
                                 .longestRoad = 3,
                                 .maxPattern = 1,
                                 .route = {1, 2, 9},
                                 .expected = {S::GetMedal2, S::GetMedal3},
                                 .appleGain = 1,
                                 .routesAfter = 1,
                                 .medalsAfter = {eMedal::Purple, eMedal::Red}},
                      RatingCase{.name = "EveryRouteFoundEarnsRed",
                                 .maxPattern = 2,
                                 .storedRoutes = Routes(1),
                                 .route = {1, 7, 9},
                                 .expected = {S::GetMedal3},
                                 .appleGain = 1,
                                 .routesAfter = 2,
                                 .medalsAfter = {eMedal::Red}},
                      RatingCase{.name = "BluePurpleAndRedInOneClearComeInThatOrder",
                                 .longestRoad = 3,
                                 .maxPattern = 3,
                                 .storedRoutes = Routes(2),
                                 .route = {1, 8, 9},
                                 .expected = {S::GetMedal1, S::GetMedal2, S::GetMedal3},
                                 .appleGain = 1,
                                 .routesAfter = 3,
                                 .medalsAfter = {eMedal::Blue, eMedal::Purple, eMedal::Red}},
                      RatingCase{.name = "ALongestRoadRunBeforeStillEarnsAMissingPurple",
                                 .longestRoad = 3,
                                 .storedRoutes = {{1, 2, 9}},
                                 .route = {1, 2, 9},
                                 .expected = {S::Exists, S::GetMedal2},
                                 .routesAfter = 1,
                                 .medalsAfter = {eMedal::Purple}},
                      RatingCase{.name = "RedComesOnlyWithANewRoute",
                                 .maxPattern = 1,
                                 .storedRoutes = {{1, 2, 9}},
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal, S::Exists},
                                 .routesAfter = 1},
                      RatingCase{.name = "MedalsAreEarnedOnce",
                                 .longestRoad = 3,
                                 .maxPattern = 3,
                                 .storedRoutes = Routes(2),
                                 .medalsBefore = {eMedal::Red, eMedal::Purple, eMedal::Blue},
                                 .route = {1, 8, 9},
                                 .expected = {S::Normal},
                                 .appleGain = 1,
                                 .routesAfter = 3,
                                 .medalsAfter = {eMedal::Red, eMedal::Purple, eMedal::Blue}},
                      RatingCase{.name = "ACourseWith45ApplesGivesNoMore",
                                 .storedRoutes = Routes(3),
                                 .applesBefore = 45,
                                 .medalsBefore = {eMedal::Blue},
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal, S::OverApple},
                                 .routesAfter = 4,
                                 .medalsAfter = {eMedal::Blue}},
                      RatingCase{.name = "The45thAppleIsStillGiven",
                                 .storedRoutes = Routes(44),
                                 .applesBefore = 44,
                                 .medalsBefore = {eMedal::Blue},
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal},
                                 .appleGain = 1,
                                 .routesAfter = 45,
                                 .medalsAfter = {eMedal::Blue}},
                      RatingCase{.name = "AFullRecordStoresNoFurtherRouteSoRedBeyond45NeverComes",
                                 .maxPattern = 46,
                                 .storedRoutes = Routes(45),
                                 .applesBefore = 45,
                                 .medalsBefore = {eMedal::Blue},
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal, S::OverApple},
                                 .routesAfter = 45,
                                 .medalsAfter = {eMedal::Blue}},
                      RatingCase{.name = "ATutorialCourseEarnsAndRecordsNothing",
                                 .longestRoad = 3,
                                 .maxPattern = 1,
                                 .tutorialID = 101,
                                 .route = {1, 2, 9},
                                 .expected = {S::Normal}}),
    [](const ::testing::TestParamInfo<RatingCase>& rating) { return std::string(rating.param.name); });

// Each step supplies what the step before lacked, so Process gets one check further each time:
// course, player record, course entry, route. All four give a lone Normal, so the log text is what
// tells them apart.
TEST(ClearRatingFailures, WithoutACourseARecordOrARouteNothingChanges) {
  eng::LogCapture log;
  CStageCourseModel::Reset();
  EXPECT_EQ(CClearHandler::Process({1, 2}), std::vector<S>{S::Normal});
  EXPECT_TRUE(log.Contains("no course is current"));

  auto course = std::make_shared<CSV::CSVCourse>();
  course->StageID = 2;
  CStageCourseModel::courseData = course;
  // The id in the log message below comes from here, as the course's own id is left unset in this
  // test.
  CStageCourseModel::CourseID = 23;
  CPlayerData::Dispose();
  EXPECT_EQ(CClearHandler::Process({1, 2}), std::vector<S>{S::Normal});
  EXPECT_TRUE(log.Contains("there is no player record"));

  // A stored record with fewer stages than the tables: stage 2 is missing.
  CPlayerData::Instance()->data = std::make_unique<Data>();
  // Leaves stage 1 only, so the lookup for stage 2 finds nothing.
  CPlayerData::Instance()->data->Stages.Stage.resize(1);
  EXPECT_EQ(CClearHandler::Process({1, 2}), std::vector<S>{S::Normal});
  EXPECT_TRUE(log.Contains("no entry for course 23 of stage 2"));

  // Fills the same Data object with its stages, which leaves the empty route as the only obstacle.
  CPlayerData::Instance()->data->CreateFirst(0);
  EXPECT_EQ(CClearHandler::Process({}), std::vector<S>{S::Normal});
  EXPECT_TRUE(log.Contains("cleared with no route"));
  const Data& d = *CPlayerData::Instance()->data;
  EXPECT_EQ(d.Apple, 0);
  // Index 2 is the third place of stage 2, which is course 23.
  EXPECT_TRUE(d.Stages.GetStage(2)->Course[2].Pattern.empty());
  // A plain TEST has no TearDown, so the global record and course are dropped by hand before other
  // tests run.
  CPlayerData::Dispose();
  CStageCourseModel::Reset();
}

// Checks the comparison under the "same route" rule, first on one pattern and then on a course's
// list.
TEST(PatternMatch, EqualOnlyWithTheSameIdsInTheSameOrder) {
  const Pattern p{{4, 5, 6}};
  EXPECT_TRUE(p.ContainsPattern({4, 5, 6}));
  EXPECT_FALSE(p.ContainsPattern({6, 5, 4}));
  // A shorter and a longer list are both tried, so a comparison that stops at the end of either
  // one would fail.
  EXPECT_FALSE(p.ContainsPattern({4, 5}));
  EXPECT_FALSE(p.ContainsPattern({4, 5, 6, 7}));
  CourseData course;
  // A course with no stored routes doesn't match even the empty route.
  EXPECT_FALSE(course.ContainsPattern({}));
  course.Pattern = {Pattern{{1, 2}}, Pattern{{4, 5, 6}}};
  // The match is the second entry, so the search has to go on past the first.
  EXPECT_TRUE(course.ContainsPattern({4, 5, 6}));
  // The stored 1-2 is only the beginning of this route, which isn't enough.
  EXPECT_FALSE(course.ContainsPattern({1, 2, 3}));
}

}  // namespace
