// The game's tables and course files column by column, the current-course holder and the table loader.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/CGameDataMapLoader.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVGameConfig.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVScene.h"
#include "game/data/CSVStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CSVTutorial.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/DataMapManager.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {
using namespace CSV;

// Course 1 is the first tutorial course (stage 1); courses 11 and 12 are regular courses of stage 1,
// course 21 of stage 2; course 13 names a stage the table lacks.
constexpr const char* kCourses =
    "id\tstart\tdir\tend\twin\tnext\ttime\tstyle\tstage\ttutorial\ttunnels\tnodes\tbg\thome\tlongest\tpattern"
    "s\n"
    "1\t1\t0~0~1\t4\t1\t11\t60\t0\t1\t101\tTunnel_T1\tNode_T1\tbg_t\thome_t\t4\t1\n"
    "11\t2\t1~0\t9\t2\t12\t90.5\t1\t1\t0\tTunnel_11\tNode_11\tbg_11\thome_11\t7\t3\n"
    "12\t1\t0\t5\t1\t21\t30\t0\t1\t0\tTunnel_12\tNode_12\tbg_12\thome_12\t5\t2\n"
    "21\t1\t0\t5\t1\t22\t30\t0\t2\t0\tTunnel_21\tNode_21\tbg_21\thome_21\t5\t2\n"
    "13\t1\t0\t5\t1\t14\t30\t0\t9\t0\tTunnel_13\tNode_13\tbg_13\thome_13\t5\t2\n";
// Row 2 has an empty colour and row 3 the cell "0", to cover both ways of leaving the colour out.
// Only row 3 ends in CR LF, so only its last cell carries a CR.
constexpr const char* kStages =
    "id\tapples\tcolour\tapple\ticon\n"
    "1\t0\tB4DD43\tapple_1\ticon_1\n"
    "2\t10\t\tapple_2\ticon_2\n"
    "3\t15\t0\tapple_3\ticon_3\r\n";

// Each test starts with a fresh preference store and newly loaded course and stage tables. Tests
// that load further tables clear them at their own end. TearDown resets the game state while the
// store is still installed and removes the store last.
class GameTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>());
    ResetGameState();
    CSVCourse::InitDataMap(kCourses);
    CSVStage::InitDataMap(kStages);
  }
  void TearDown() override {
    ResetGameState();
    eng::PreferenceStore::Install(nullptr);
  }
};

// Row 11 has the fuller values, such as a fractional time and a two-piece direction whose missing
// z reads as 0. Rows 1 and 12 add a tutorial id that is not 0 and a direction given as "0".
TEST_F(GameTablesTest, CourseRowsReadEveryColumn) {
  const CSVCourse* c = CSVCourse::dataMap()->Find(11);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->StartNodeID, 2u);
  EXPECT_EQ(c->StartMoveDir, eng::Vec3(1, 0, 0));
  EXPECT_EQ(c->EndNode, 9u);
  EXPECT_EQ(c->WinCount, 2);
  EXPECT_EQ(c->NextCourse, 12u);
  EXPECT_FLOAT_EQ(c->Time, 90.5f);
  EXPECT_EQ(c->MoveStyle, eStageMoveStyle::SameHeight);
  EXPECT_EQ(c->StageID, 1u);
  EXPECT_EQ(c->TutorialID, 0u);
  EXPECT_EQ(c->TunelFileName, "Tunnel_11");
  EXPECT_EQ(c->NodeFileName, "Node_11");
  EXPECT_EQ(c->BackgroundImage, "bg_11");
  EXPECT_EQ(c->HomeImage, "home_11");
  EXPECT_EQ(c->LongestRoad, 7);
  EXPECT_EQ(c->MaxPattern, 3);
  EXPECT_EQ(CSVCourse::Get(1)->TutorialID, 101u);
  EXPECT_EQ(CSVCourse::Get(12)->StartMoveDir, eng::Vec3(0, 0, 0));
}

// Course 1 has the same stage as 11 and 12 but a tutorial id of 101 where theirs is 0, so only it
// is left out.
TEST_F(GameTablesTest, TheHomeListShowsTheRegularCoursesOfAStageInTableOrder) {
  std::vector<uint32_t> ids;
  for (const auto& c : CSVCourse::ListedCoursesOfStage(1)) ids.push_back(c->id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{11, 12}));  // course 1 is a tutorial course of stage 1
  EXPECT_EQ(CSVCourse::ListedCoursesOfStage(2).size(), 1u);
  EXPECT_TRUE(CSVCourse::ListedCoursesOfStage(5).empty());
  // With no course table at all the list is empty as well, so callers need no null check of their
  // own.
  CSVCourse::ResetDataMap();
  EXPECT_TRUE(CSVCourse::ListedCoursesOfStage(1).empty());
}

// The cell is read as three hexadecimal pairs: B4DD43 gives 180, 221 and 67, each divided by 255,
// with alpha 1. An empty cell and "0" both mean white.
TEST_F(GameTablesTest, StageColoursUseTheHexadecimalRuleAndTextCellsKeepTheirCarriageReturn) {
  EXPECT_EQ(CSVStage::Get(1)->StageColor, (eng::Color{0xB4 / 255.0f, 0xDD / 255.0f, 0x43 / 255.0f, 1}));
  EXPECT_EQ(CSVStage::Get(2)->StageColor, (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(CSVStage::Get(3)->StageColor, (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(CSVStage::Get(2)->AppleRequired, 10);
  EXPECT_EQ(CSVStage::Get(2)->AppleFile, "apple_2");
  // The number readers tolerate a trailing CR, but a text cell is taken as it stands, so the last
  // column of a CR LF row still ends in one.
  EXPECT_EQ(CSVStage::Get(3)->StageIcon, "icon_3\r");
}

// The first step has empty cells for types and names, the second has two pieces in each and ends
// in CR LF, which its numeric last cell tolerates.
TEST_F(GameTablesTest, TutorialStepsReadObjectTypesNamesAndCommaVectors) {
  CSVTutorial::InitDataMap(
      "id\tname\tstate\ttask\ttypes\tnames\ten\tjp\tnext\n"
      "101\tintro\t3\t0\t\t\tWelcome\tようこそ\t102\n"
      "102\tturn\t5\t3\t0~2\t\"(Button)Finish\"~0,90,0\tTurn it\t回して\t0\r\n");
  const CSVTutorial* intro = CSVTutorial::dataMap()->Find(101);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->eState, eTutorialState::Introduce);
  EXPECT_EQ(intro->eTask, eTutorialTask::ClickAnywhere);
  // An empty number list reads as [0], and 0 is World, while an empty string list stays empty. The
  // two lists can therefore differ in length, so an index valid for one need not be valid for the
  // other.
  EXPECT_EQ(intro->OjectTypes, (std::vector<eTutorialObjectType>{eTutorialObjectType::World}));
  EXPECT_TRUE(intro->ObjectNames.empty());
  EXPECT_EQ(intro->MessageJp, "ようこそ");
  EXPECT_EQ(intro->NextID, 102u);
  const CSVTutorial* turn = CSVTutorial::dataMap()->Find(102);
  EXPECT_EQ(turn->eState, eTutorialState::RotateBlock);
  EXPECT_EQ(turn->eTask, eTutorialTask::RotateBlock);
  EXPECT_EQ(turn->OjectTypes,
            (std::vector<eTutorialObjectType>{eTutorialObjectType::World, eTutorialObjectType::ScreenPos}));
  EXPECT_EQ(turn->ObjectNames, (std::vector<std::string>{"(Button)Finish", "0,90,0"}));
  // The tilde separates the names and the comma the vector's parts, which is why the second name
  // arrives whole and can be parsed here with its own separator.
  EXPECT_EQ(CSVHelper::TransToVector3(turn->ObjectNames[1], ","), eng::Vec3(0, 90, 0));
  EXPECT_EQ(turn->NextID, 0u);
  CSVTutorial::ResetDataMap();
}

// Positions are divided by 20 on reading: the cell 20~0~-20 becomes (1, 0, -1). The first two rows
// also have one cell more than the header, which is accepted.
TEST_F(GameTablesTest, NodeRowsScalePositionsAndReadLinks) {
  CSVNodesOfStage::InitDataMap(
      "id\ttype\tpos\tlinks\n"
      "1\t0\t20~0~-20\t0\t0\n"
      "2\t4\t0~20~0\t1~7\t0\n"
      "3\t1\t1~2~3\t0\r\n");
  const auto* n1 = CSVNodesOfStage::dataMap()->Find(1);
  ASSERT_NE(n1, nullptr);
  EXPECT_EQ(n1->eType, eNodeType::Default);
  EXPECT_FLOAT_EQ(n1->vPosition.x, 1.0f);
  EXPECT_FLOAT_EQ(n1->vPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(n1->vPosition.z, -1.0f);
  EXPECT_TRUE(n1->ConnectedNodes.empty());  // "0" is no links, not [0]
  const auto* n2 = CSVNodesOfStage::dataMap()->Find(2);
  EXPECT_EQ(n2->eType, eNodeType::Teleport);
  EXPECT_EQ(n2->ConnectedNodes, (std::vector<uint32_t>{1, 7}));  // 7 is no node: the board skips it
  // This links cell is last in a CR LF row and so reads "0\r"; it has to count as no links just
  // like a plain "0".
  EXPECT_TRUE(CSVNodesOfStage::dataMap()->Find(3)->ConnectedNodes.empty());
  CSVNodesOfStage::ResetDataMap();
}

// The tray check depends on more than the amount: the End piece has an amount of 1 and is still
// not offered.
TEST_F(GameTablesTest, TunnelRowsAndTheTray) {
  CSVTunnel::InitDataMap(
      "id\tprefab\ttype\trot\tparams\tamount\n"
      "1\tTunnel_Straight\t0\t0~90~0\t\t3\n"
      "2\tTunnel_End\t5\t0\t1~2\t1\r\n");
  const auto* straight = CSVTunnel::dataMap()->Find(1);
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(straight->sPrefab, "Tunnel_Straight");
  EXPECT_EQ(straight->vStartRotation, eng::Vec3(0, 90, 0));
  EXPECT_EQ(straight->Amount, 3);
  EXPECT_TRUE(straight->IsOfferedInTray());
  const auto* end = CSVTunnel::dataMap()->Find(2);
  EXPECT_EQ(end->PieceType, ePieceType::End);
  // Params is kept as raw text and not split on loading, so whoever uses it has to parse it.
  EXPECT_EQ(end->Params, "1~2");
  EXPECT_EQ(end->Amount, 1);
  EXPECT_FALSE(end->IsOfferedInTray());
  CSVTunnel::ResetDataMap();
}

// The four id columns hold different texts, so the checks show which column is chosen: the getters
// answer ia and va, not ii and vi.
TEST_F(GameTablesTest, SceneAndConfigurationRows) {
  CSVScene::InitDataMap(
      "id\tinfo\tname\ttype\tlevel\tnext\tpath\tmusic\ticon\n1\t0\tHome\t1\t0\t0\tScenes/Home\t1\t\n");
  EXPECT_EQ(CSVScene::Get(1)->eType, eSceneType::HOME);
  EXPECT_EQ(CSVScene::Get(1)->sPath, "Scenes/Home");
  CSVGameConfig::InitDataMap(
      "id\tv\tasset\tpool\tii\tia\tvi\tva\tdes\n1\t3\thttps://cdn/\tp\tiI\tiA\tvI\tvA\td\n");
  // The getters log when they are called, so the capture has to exist before the first call.
  eng::LogCapture log;
  EXPECT_EQ(CSVGameConfig::Get(1)->GetInterstitialID(), "iA");
  EXPECT_EQ(CSVGameConfig::Get(1)->GetRewardBasedID(), "vA");
  EXPECT_TRUE(log.Contains("GetInterstitialID iA"));
  EXPECT_TRUE(log.Contains("GetRewardBasedID vA"));
  EXPECT_EQ(CSVGameConfig::Get(1)->iVersion, 3);
  CSVScene::ResetDataMap();
  CSVGameConfig::ResetDataMap();
}

// The last selected stage is set to 2 beforehand because course 1 belongs to stage 1; a write by
// SetCourse would change the 2 and show. The course and stage holders are still filled.
TEST_F(GameTablesTest, SetCourseOfATutorialCourseLeavesTheLastSelectedStage) {
  CPlayerData::Instance()->Init();
  Data& record = *CPlayerData::Instance()->data;
  record.LastSelectedStage = 2;
  ASSERT_TRUE(CStageCourseModel::SetCourse(1));
  EXPECT_EQ(CStageCourseModel::CourseID, 1u);
  EXPECT_EQ(CStageCourseModel::courseData->id, 1u);
  EXPECT_EQ(CStageCourseModel::stageData->id, 1u);
  EXPECT_EQ(record.LastSelectedStage, 2u);
}

// Course 12 names 21 as its next course, and 21 belongs to stage 2. SetNextStage must therefore
// move the course, the stage data and the remembered stage together.
TEST_F(GameTablesTest, SetCourseOfARegularCourseSelectsItsStageAndNextCourseFollows) {
  CPlayerData::Instance()->Init();
  Data& record = *CPlayerData::Instance()->data;
  ASSERT_TRUE(CStageCourseModel::SetCourse(12));
  EXPECT_EQ(record.LastSelectedStage, 1u);
  ASSERT_TRUE(CStageCourseModel::SetNextStage());
  EXPECT_EQ(CStageCourseModel::CourseID, 21u);
  EXPECT_EQ(CStageCourseModel::stageData->id, 2u);
  EXPECT_EQ(record.LastSelectedStage, 2u);
}

// Course 99 is not in the table, while 13 is there but names the absent stage 9. In both cases the
// call returns false and the holder stays on course 11, so a failed call cannot leave a course
// paired with the wrong stage.
TEST_F(GameTablesTest, SetCourseOfAMissingCourseOrStageChangesNothing) {
  CPlayerData::Instance()->Init();
  ASSERT_TRUE(CStageCourseModel::SetCourse(11));
  eng::LogCapture log;
  EXPECT_FALSE(CStageCourseModel::SetCourse(99));
  EXPECT_FALSE(CStageCourseModel::SetCourse(13));
  EXPECT_EQ(CStageCourseModel::CourseID, 11u);
  EXPECT_EQ(CStageCourseModel::courseData->id, 11u);
  EXPECT_TRUE(log.Contains("SetCourse: the course table has no course 99"));
  EXPECT_TRUE(log.Contains("course 13 names stage 9"));
}

// Init has not run, so there is no player record to remember the stage in. SetCourse must still
// succeed, and must not create the record as a side effect.
TEST_F(GameTablesTest, SetCourseBeforeTheRecordExistsOnlySetsTheCourse) {
  ASSERT_TRUE(CStageCourseModel::SetCourse(11));
  EXPECT_EQ(CPlayerData::Instance()->data, nullptr);
  EXPECT_EQ(CStageCourseModel::CourseID, 11u);
}

// The loader asks for the tables in order, by package path; the texts fill the maps when delivered.
TEST_F(GameTablesTest, TheGameLoaderRequestsTheGlobalAndCourseTables) {
  // The fake fetcher answers nothing itself: it notes each request and stores its delivery
  // callback, so the test decides when a text arrives.
  std::vector<std::pair<std::string, std::string>> requests;
  std::vector<std::pair<std::string, DataMapManager::TextDelivery>> pending;
  DataMapManager* manager = DataMapManager::Instance();
  // The lambda refers to local variables while the manager is a singleton that outlives the test,
  // so the fetcher has to be removed again before the end.
  manager->SetTableFetcher(
      [&](const std::string& name, const std::string& path, DataMapManager::TextDelivery deliver) {
        requests.emplace_back(name, path);
        pending.emplace_back(name, std::move(deliver));
      });
  manager->SetDataMapLoader(std::make_unique<CGameDataMapLoader>());

  manager->LoadFile();
  const std::vector<std::pair<std::string, std::string>> global = {
      {"scene", "resources/staticdata/scene.datapak"},
      {"gameconfig", "resources/staticdata/gameconfig.datapak"},
      {"stages", "resources/staticdata/stages.datapak"},
      {"course", "resources/staticdata/course.datapak"},
      {"Tutorial/tutorial_01", "resources/staticdata/Tutorial/tutorial_01.datapak"},
  };
  EXPECT_EQ(requests, global);

  // The course must be set before LoadFileOfMap, which builds its names from it: NodeFileName
  // "Node_11" becomes "Stages/Node_11". Clearing the lists drops the five global deliveries
  // unused, so the fixture's course table stays and the next indexes start at 0.
  ASSERT_TRUE(CStageCourseModel::SetCourse(11));
  requests.clear();
  pending.clear();
  manager->LoadFileOfMap();
  const std::vector<std::pair<std::string, std::string>> course = {
      {"Stages/Node_11", "resources/staticdata/Stages/Node_11.datapak"},
      {"Stages/Tunnel_11", "resources/staticdata/Stages/Tunnel_11.datapak"},
  };
  EXPECT_EQ(requests, course);
  EXPECT_EQ(CSVNodesOfStage::dataMap(), nullptr);  // nothing until the text arrives
  eng::LogCapture log;
  // Deliveries are indexed in request order, nodes first and tunnels second. The second node row
  // has three cells of four, so one node remains, and the message uses the name under which the
  // table was requested.
  pending[0].second("id\ttype\tpos\tlinks\n1\t0\t0~0~0\t0\n2\t0\t20~0~0\n");
  pending[1].second("id\tprefab\ttype\trot\tparams\tamount\n1\tTunnel_Straight\t0\t0\t\t2\n");
  EXPECT_EQ(CSVNodesOfStage::dataMap()->size(), 1u);
  EXPECT_TRUE(log.Contains("table Stages/Node_11 row 3: 3 cells, 4 expected"));
  EXPECT_EQ(CSVTunnel::Get(1)->Amount, 2);

  // The manager outlives this test, so both hooks are taken out; the next test expects to find
  // neither a loader nor a fetcher.
  manager->SetTableFetcher(nullptr);
  manager->SetDataMapLoader(nullptr);
  CSVNodesOfStage::ResetDataMap();
  CSVTunnel::ResetDataMap();
}

// Covers three missing things one after the other: no loader for LoadFile, no fetcher for a single
// table and no current course for the course files. Each call has to return normally and leave a
// message.
TEST_F(GameTablesTest, LoadingWithoutASourceOrACourseIsLoggedNotFatal) {
  DataMapManager* manager = DataMapManager::Instance();
  eng::LogCapture log;
  manager->LoadFile();
  EXPECT_TRUE(log.Contains("DataMapManager: LoadFile without a data-map loader"));
  manager->LoadDataMap<CSVStage>("stages");
  EXPECT_TRUE(log.Contains("DataMapManager: no table source to load stages"));
  // Calls a loader directly, because the manager has none here and would stop at its own message
  // before reaching the course check.
  CGameDataMapLoader().LoadFileOfMap();
  EXPECT_TRUE(log.Contains("no course is set"));
}

}  // namespace
}  // namespace mossgrove
