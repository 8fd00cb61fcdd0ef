// The shipped stage table asks only for apples a player can earn: every stage after the first needs at
// most two thirds of the apples its earlier stages hold (one per route, at most 45 per course; tutorial
// courses earn none), counted from the shipped course table, whose route counts the course checker proves.
// Stages whose earlier stages have no courses yet are not judged.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;

namespace {

std::string ReadTable(const char* name) {
  std::ifstream in(mtest::SourceDir() / "assets" / "tables" / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StageRequirementTest, EachStageAsksForAtMostTwoThirdsOfTheApplesTheStagesBeforeItHold) {
  CSV::CSVStage::InitDataMap(ReadTable("stages.tsv"));
  CSV::CSVCourse::InitDataMap(ReadTable("course.tsv"));
  ASSERT_TRUE(CSV::CSVStage::dataMap() && CSV::CSVCourse::dataMap());
  std::map<uint32_t, int> apples;   // apples a stage's courses hold
  std::map<uint32_t, int> courses;  // regular courses per stage
  for (const auto& c : *CSV::CSVCourse::dataMap()) {
    if (!c->IsRegular()) continue;
    apples[c->StageID] += std::min(c->MaxPattern, 45);
    ++courses[c->StageID];
  }
  EXPECT_EQ(CSV::CSVStage::Get(1)->AppleRequired, 0);
  int before = 0;
  int judged = 0;
  for (uint32_t s = 2; s <= 6; ++s) {
    if (courses[s - 1] == 0) break;  // the stages before are not all made yet
    before += apples[s - 1];
    auto stage = CSV::CSVStage::Get(s);
    ASSERT_TRUE(stage) << s;
    EXPECT_GT(stage->AppleRequired, 0) << "stage " << s;
    EXPECT_LE(stage->AppleRequired * 3, before * 2)
        << "stage " << s << " asks " << stage->AppleRequired << " of the " << before << " apples before it";
    ++judged;
  }
  EXPECT_GE(judged, 1);
  // Opening a stage never asks for fewer apples than the one before it.
  for (uint32_t s = 2; s <= 6; ++s)
    EXPECT_GE(CSV::CSVStage::Get(s)->AppleRequired, CSV::CSVStage::Get(s - 1)->AppleRequired) << s;
  CSV::CSVStage::ResetDataMap();
  CSV::CSVCourse::ResetDataMap();
}

}  // namespace
