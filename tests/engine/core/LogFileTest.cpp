// The log file: lines are appended to it, and a log file in the preference folder that is a symbolic link
// is replaced by a file of its own instead of writing through the link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

using mtest::ReadFile;

TEST(LogFile, ALinkInPlaceOfTheLogIsReplacedByAFileAndItsTargetLeftAlone) {
  const fs::path folder = mtest::ScratchDir("log-link");
  const fs::path target = folder / "elsewhere.txt", log = folder / "mossgrove.log";
  { std::ofstream(target) << "not the game's\n"; }
  fs::create_symlink(target, log);
  LogCapture capture;
  ASSERT_TRUE(SetLogFile(log.string(), LogFileLinks::Replace));
  LogInfo("a line of this run");
  ASSERT_TRUE(SetLogFile(""));
  EXPECT_EQ(ReadFile(target), "not the game's\n");
  EXPECT_FALSE(fs::is_symlink(log));
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("a line of this run"), std::string::npos) << text;
  EXPECT_NE(text.find("log: " + log.string() + " was a symbolic link; it is replaced by a file"),
            std::string::npos)
      << text;

  // A real file is appended to, never replaced.
  ASSERT_TRUE(SetLogFile(log.string(), LogFileLinks::Replace));
  LogInfo("the next run");
  ASSERT_TRUE(SetLogFile(""));
  const std::string again = ReadFile(log);
  EXPECT_EQ(again.rfind(text, 0), 0u);
  EXPECT_NE(again.find("the next run"), std::string::npos);
}

TEST(LogFile, ALogFileNamedOnTheCommandLineIsFollowedAndAFileThatCannotBeMadeIsRefused) {
  const fs::path folder = mtest::ScratchDir("log-follow");
  const fs::path target = folder / "chosen.log", link = folder / "link.log";
  fs::create_symlink(target, link);
  ASSERT_TRUE(SetLogFile(link.string()));
  LogInfo("through the link");
  ASSERT_TRUE(SetLogFile(""));
  EXPECT_NE(ReadFile(target).find("through the link"), std::string::npos);
  EXPECT_FALSE(SetLogFile((folder / std::string(300, 'x')).string()));
  EXPECT_FALSE(SetLogFile((folder / std::string(300, 'x')).string(), LogFileLinks::Replace));
}

}  // namespace
}  // namespace eng
