// The command line's quick way into a course: a course it cannot enter is named with the reason, and the
// normal flow runs instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/CQuickCourse.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {
namespace {

// The game's own scene switch behind the quick way in; counts the normal flow.
class CountingSceneManager : public ISceneManager {
 public:
  int afterInit = 0;
  void LoadNextSceneAfterInit() override { ++afterInit; }
  void LoadScene(eSceneType) override {}
};

class QuickCourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>());
    CPlayerData::Dispose();
    CStageCourseModel::Reset();
    // Course 12 names stage 9, which the stage table lacks.
    CSV::CSVCourse::InitDataMap(
        "id\tstart\tdir\tend\twin\tnext\ttime\tstyle\tstage\ttutorial\ttunnels\tnodes\tbg\thome\tlongest\tpat"
        "terns\n"
        "12\t1\t0\t5\t1\t0\t30\t0\t9\t0\tTunnel_12\tNode_12\tbg\thome\t5\t2\n");
    CSV::CSVStage::InitDataMap("id\tapples\tcolour\tapple\ticon\n1\t0\tB4DD43\tapple_1\ticon_1\n");
  }
  void TearDown() override {
    CQuickCourse::Reset();
    CStageCourseModel::Reset();
    CPlayerData::Dispose();
    CSV::CSVCourse::ResetDataMap();
    CSV::CSVStage::ResetDataMap();
    eng::PreferenceStore::Install(nullptr);
  }
};

TEST_F(QuickCourseTest, ACourseItCannotEnterIsNamedWithTheReasonAndTheNormalFlowRuns) {
  const struct {
    uint32_t course;
    const char* line;
    const char* notLine;
  } cases[] = {
      {12, "--course 12: its stage 9 is not in the stage table; the game starts as usual", "no such course"},
      {77, "--course 77: the course table has no such course; the game starts as usual", "stage table"},
  };
  for (const auto& c : cases) {
    auto inner = std::make_unique<CountingSceneManager>();
    CountingSceneManager* normal = inner.get();
    CQuickCourse quick(std::move(inner));
    CQuickCourse::Request(c.course);
    eng::LogCapture log;
    quick.LoadNextSceneAfterInit();
    EXPECT_TRUE(log.Contains(c.line)) << c.course;
    EXPECT_FALSE(log.Contains(std::string("--course ") + std::to_string(c.course) + ": " + c.notLine))
        << c.course;
    EXPECT_EQ(normal->afterInit, 1) << c.course;
    EXPECT_EQ(CStageCourseModel::CourseID, 0u) << c.course;
    CQuickCourse::Reset();
  }
}

}  // namespace
}  // namespace mossgrove
