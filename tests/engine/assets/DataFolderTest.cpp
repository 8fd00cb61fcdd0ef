/*
 * Checks how DataFolder accepts or refuses a data directory, using scratch folders with
 * hand-written marker files. Check judges one folder and reports through an error string; Locate
 * goes through candidates in order and reports through the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/DataFolder.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::DataFolder;

// The folder must already exist, as ofstream creates none. The temporary stream closes at the end
// of the statement, so the text is on disk before a check reads it.
void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

TEST(DataFolder, AcceptsOnlyAFolderWhoseMarkerMatches) {
  auto root = mtest::ScratchDir("data-folder");
  auto good = root / "good", stale = root / "stale", bare = root / "bare";
  for (const auto& d : {good, stale, bare}) std::filesystem::create_directories(d);
  WriteText(good / eng::kDataMarkerName, DataFolder::MarkerText("0.1.0"));
  // Well-formed JSON, so the format number is what gets refused.
  WriteText(stale / eng::kDataMarkerName, R"({"format": 0, "packageFormat": 1})");

  std::string error;
  EXPECT_TRUE(DataFolder::Check(good.string(), &error)) << error;
  EXPECT_FALSE(DataFolder::Check(stale.string(), &error));
  EXPECT_NE(error.find("holds data format 0"), std::string::npos) << error;
  EXPECT_FALSE(DataFolder::Check(bare.string(), &error));
  EXPECT_NE(error.find("has no version marker mossgrove-data.json"), std::string::npos) << error;
}

TEST(DataFolder, TheFirstExistingCandidateDecidesAndFailuresSayWhereItLooked) {
  auto root = mtest::ScratchDir("data-locate");
  auto good = root / "good", stale = root / "stale";
  std::filesystem::create_directories(good);
  std::filesystem::create_directories(stale);
  WriteText(good / eng::kDataMarkerName, DataFolder::MarkerText("0.1.0"));
  WriteText(stale / eng::kDataMarkerName, R"({"format": 99, "packageFormat": 1})");
  // Never created, so Locate has to pass over it.
  const std::string missing = (root / "missing").string();

  eng::LogCapture log;
  EXPECT_EQ(DataFolder::Locate({{missing, "--data-dir"}, {good.string(), "next to the executable"}}),
            good.string());

  // Cleared so that the next match cannot come from an earlier call.
  log.Clear();
  // The good folder comes second, yet the result is still a failure: a folder that exists but does
  // not fit ends the search.
  EXPECT_FALSE(
      DataFolder::Locate({{stale.string(), "MOSSGROVE_DATA"}, {good.string(), "next to the executable"}}));
  EXPECT_TRUE(log.Contains("data folder " + stale.string() + " (MOSSGROVE_DATA) holds data format 99"));

  log.Clear();
  // With no candidate present, one message names each path and its source in the order given.
  EXPECT_FALSE(DataFolder::Locate({{missing, "--data-dir"}, {missing + "2", "installed data directory"}}));
  EXPECT_TRUE(log.Contains("no data folder found; looked in " + missing + " (--data-dir), " + missing +
                           "2 (installed data directory)"));
}

}  // namespace
